#include "console/KeyPrompts.h"
#include "console/Palette.h"
#include "screens/EntryRoutines.h"
#include "screens/EntryRules.h"
#include "screens/ScreenLayout.h"

namespace kv {

namespace {

// The field's width and starting text are the entry's rule (EntryRules).
struct TransferScreen {
  EntryNumber entry;
  Paragraph paragraph;
  bool endsWithPrompt;  // the last entry goes straight on to the review
};

// Looked up by entry number through rowForEntry; an entry not listed here makes it throw
// std::out_of_range.
constexpr TransferScreen kTransferScreens[] = {
    {8, kUploadProtocol1Paragraph, true},
    {9, kDownloadProtocol1Paragraph, true},
    {10, kUploadProtocol2Paragraph, true},
    {11, kDownloadProtocol2Paragraph, false},
};

constexpr std::string_view kQuestion[] = {
    "Enter a file name?  Press ", "Y ", "for ", "Y", "es, ", "N ", "for ", "N", "o: "};
constexpr std::string_view kFileNameLabel = "File name: ";

Text askForFileName(Session& session, const EntryRule& rule) {
  Console& console = session.console;
  console.printLine("");
  console.print(kFileNameLabel);
  Text name = storedFromField(rule, editNewField(session, rule.startText, rule.width));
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
  // Only the exact key "Y" counts as yes; any other answer stores kNotUsed.
  session.values.set(entry, named ? askForFileName(session, entryRule(entry)) : Text(kNotUsed));
  console.setColours(kExplanationColours);
  if (!screen.endsWithPrompt) return;
  console.printLine("");
  awaitContinue(console, session.terminal);
}

}  // namespace kv
