/*
 * Maps each entry number to the routine for its kind: a one-key choice for 1 and 3, a typed field
 * for 2 and 4 to 7, and a transfer for 8 to 11. Each edit function only passes its own number on.
 */
#include "screens/EntryScreens.h"

#include <array>

#include "screens/EntryRoutines.h"

namespace kv {

void editComPort(Session& session) {
  runChoiceEntry(session, 1);
}
void editInitString(Session& session) {
  runTypedEntry(session, 2);
}
void editInitialSpeed(Session& session) {
  runChoiceEntry(session, 3);
}
void editDialCommand(Session& session) {
  runTypedEntry(session, 4);
}
void editPhoneDigits(Session& session) {
  runTypedEntry(session, 5);
}
void editCarrierWait(Session& session) {
  runTypedEntry(session, 6);
}
void editScrollbackPages(Session& session) {
  runTypedEntry(session, 7);
}
void editUploadProtocol1(Session& session) {
  runTransferEntry(session, 8);
}
void editDownloadProtocol1(Session& session) {
  runTransferEntry(session, 9);
}
void editUploadProtocol2(Session& session) {
  runTransferEntry(session, 10);
}
void editDownloadProtocol2(Session& session) {
  runTransferEntry(session, 11);
}

EntryScreen entryScreen(EntryNumber entry) {
  static constexpr std::array<EntryScreen, kEntryCount> kScreens = {
      editComPort,           editInitString,      editInitialSpeed,     editDialCommand,
      editPhoneDigits,       editCarrierWait,     editScrollbackPages,  editUploadProtocol1,
      editDownloadProtocol1, editUploadProtocol2, editDownloadProtocol2};
  // at throws when entry - 1 falls outside the array. Entry 4, for example, gives editDialCommand.
  return kScreens.at(static_cast<std::size_t>(entry - 1));
}

}  // namespace kv
