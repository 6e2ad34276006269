#include "console/KeyPrompts.h"
#include "console/Palette.h"
#include "screens/EntryRoutines.h"
#include "screens/ScreenLayout.h"

namespace kv {

namespace {

struct TransferScreen {
  EntryNumber entry;
  Paragraph paragraph;
  std::string_view startText;  // never the value already held
  bool endsWithPrompt;         // the last entry goes straight on to the review
};

constexpr TransferScreen kTransferScreens[] = {
    {8, kUploadProtocol1Paragraph, "ZMODEMU", true},
    {9, kDownloadProtocol1Paragraph, "ZMODEMD", true},
    {10, kUploadProtocol2Paragraph, "Puma s", true},
    {11, kDownloadProtocol2Paragraph, "Puma r", false},
};

constexpr std::string_view kQuestion[] = {
    "Enter a file name?  Press ", "Y ", "for ", "Y", "es, ", "N ", "for ", "N", "o: "};
constexpr std::string_view kFileNameLabel = "File name: ";
constexpr int kFileNameWidth = 40;
// One blank tells Kestrovane that the feature is not used.
constexpr std::string_view kNotUsed = " ";

Text askForFileName(Session& session, std::string_view startText) {
  Console& console = session.console;
  console.printLine("");
  console.print(kFileNameLabel);
  Text name = editNewField(session, startText, kFileNameWidth);
  console.printLine("");
  return name;
}

}  // namespace

void runTransferEntry(Session& session, EntryNumber entry) {
  const TransferScreen& screen = rowForEntry<TransferScreen>(kTransferScreens, entry);
  Console& console = session.console;
  beginEntryScreen(console, screen.paragraph);
  printKeyLegend(console, kQuestion);
  const Key answer = readChoiceKey(console, session.terminal, "YN", true);
  console.printLine(answer);
  const bool named = answer == "Y";
  session.values.set(entry, named ? askForFileName(session, screen.startText) : Text(kNotUsed));
  console.setColours(kExplanationColours);
  if (!screen.endsWithPrompt) return;
  console.printLine("");
  awaitContinue(console, session.terminal);
}

}  // namespace kv
