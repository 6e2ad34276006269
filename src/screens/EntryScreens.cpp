// Placeholder: the entry screens arrive with their own change.
#include "screens/EntryScreens.h"

#include <array>

#include "console/KeyPrompts.h"

namespace kv {

namespace {
void placeholder(Session& session, EntryNumber entry, bool prompt) {
  session.console.clearViewport();
  session.values.set(entry, " ");
  if (prompt) awaitContinue(session);
}
}  // namespace

void editComPort(Session& s) { placeholder(s, 1, true); }
void editInitString(Session& s) { placeholder(s, 2, true); }
void editInitialSpeed(Session& s) { placeholder(s, 3, true); }
void editDialCommand(Session& s) { placeholder(s, 4, true); }
void editPhoneDigits(Session& s) { placeholder(s, 5, true); }
void editCarrierWait(Session& s) { placeholder(s, 6, true); }
void editScrollbackPages(Session& s) { placeholder(s, 7, true); }
void editUploadProtocol1(Session& s) { placeholder(s, 8, true); }
void editDownloadProtocol1(Session& s) { placeholder(s, 9, true); }
void editUploadProtocol2(Session& s) { placeholder(s, 10, true); }
void editDownloadProtocol2(Session& s) { placeholder(s, 11, false); }

EntryScreen entryScreen(EntryNumber entry) {
  static constexpr std::array<EntryScreen, kEntryCount> kScreens = {
      editComPort,         editInitString,      editInitialSpeed,      editDialCommand,
      editPhoneDigits,     editCarrierWait,     editScrollbackPages,   editUploadProtocol1,
      editDownloadProtocol1, editUploadProtocol2, editDownloadProtocol2};
  return kScreens.at(static_cast<std::size_t>(entry - 1));
}

}  // namespace kv
