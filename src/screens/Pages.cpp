#include "screens/Pages.h"

#include <string>
#include <vector>

#include "console/KeyPrompts.h"
#include "screens/EntryRules.h"
#include "screens/ScreenLayout.h"

namespace kv {

namespace {

// One line of the reference table: the distributed contents at column 1, the
// explanation at column 11 and, for the entries whose screens state them, the
// acceptable values at their own column. Contents and values are the entry's rule.
struct ReferenceRow {
  std::string_view explanation;
  int valuesColumn;
};

constexpr int kExplanationColumn = 11;
// The reference page starts higher than the others: its table needs the rows.
constexpr int kReferenceRow = 3;

constexpr ReferenceRow kReferenceRows[] = {
    {"communication port number", 61},
    {"modem initialization string", 0},
    {"initial modem speed in bps", 54},
    {"modem dialing command", 0},
    {"last 4 digits of your phone number", 0},
    {"time modem should wait for carrier", 60},
    {"number of pages in scroll back buffer", 60},
    {"external   upload file transfer protocol #1 or 1 space", 0},
    {"external download file transfer protocol #1 or 1 space", 0},
    {"external   upload file transfer protocol #2 or 1 space", 0},
    {"external download file transfer protocol #2 or 1 space", 0},
};
static_assert(std::size(kReferenceRows) == kEntryCount);

Text inQuotes(std::string_view value) {
  return '"' + Text(value) + '"';
}

// As the page shows them: "1" OR "2"; "300", "1200" OR "2400"; "30" to "60". The page
// states the choices and the ranges; the phone's four digits only its own screen asks for.
Text acceptableValues(const EntryRule& rule) {
  if (rule.stated && rule.stated->digits == 0)
    return inQuotes(std::to_string(rule.stated->least)) + " to " +
           inQuotes(std::to_string(rule.stated->most));
  std::vector<Text> choices;
  for (const EntryChoice& choice : rule.choices) choices.push_back(inQuotes(choice.stored));
  return joinedList(choices, " OR ");
}

Text referenceLine(EntryNumber entry) {
  const ReferenceRow& row = kReferenceRows[entry - 1];
  const EntryRule& rule = entryRule(entry);
  Text line = padToWidth(inQuotes(rule.distributed), kExplanationColumn - 1);
  line += row.explanation;
  const Text values = acceptableValues(rule);
  if (values.empty()) return line;
  return padToWidth(line, row.valuesColumn - 1) + values;
}

}  // namespace

void showIntroduction(Session& session) {
  Console& console = session.console;
  // From here on the cursor is visible at every wait of the run.
  console.locate(kParagraphRow, 1, true);
  printParagraph(console, kIntroductionParagraph);
  console.printLine("");
  awaitContinue(console, session.terminal);
}

void showReference(Session& session) {
  Console& console = session.console;
  console.clearViewport();
  console.locate(kReferenceRow, 1);
  printParagraph(console, kReferenceSentence);
  console.printLine("");
  printParagraph(console, kReferenceHeadings);
  console.printLine("");
  for (EntryNumber entry = 1; entry <= kEntryCount; ++entry)
    console.printLine(referenceLine(entry));
  console.printLine("");
  awaitContinue(console, session.terminal);
}

}  // namespace kv
