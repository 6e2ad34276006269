#include "screens/Pages.h"

#include "console/KeyPrompts.h"
#include "screens/ScreenLayout.h"

namespace kv {

namespace {

// One line of the reference table: the distributed contents at column 1, the
// explanation at column 11 and, where there are any, the acceptable values at
// their own column.
struct ReferenceRow {
  std::string_view contents;
  std::string_view explanation;
  int valuesColumn;
  std::string_view values;
};

constexpr int kExplanationColumn = 11;
// The reference page starts higher than the others: its table needs the rows.
constexpr int kReferenceRow = 3;

constexpr ReferenceRow kReferenceRows[] = {
    {"\"1\"", "communication port number", 61, "\"1\" OR \"2\""},
    {"\"ATZ\"", "modem initialization string", 0, ""},
    {"\"1200\"", "initial modem speed in bps", 54, "\"300\", \"1200\" OR \"2400\""},
    {"\"ATDT\"", "modem dialing command", 0, ""},
    {"\"9999\"", "last 4 digits of your phone number", 0, ""},
    {"\"45\"", "time modem should wait for carrier", 60, "\"30\" to \"60\""},
    {"\"10\"", "number of pages in scroll back buffer", 60, "\"10\" to \"50\""},
    {"\" \"", "external   upload file transfer protocol #1 or 1 space", 0, ""},
    {"\" \"", "external download file transfer protocol #1 or 1 space", 0, ""},
    {"\" \"", "external   upload file transfer protocol #2 or 1 space", 0, ""},
    {"\" \"", "external download file transfer protocol #2 or 1 space", 0, ""},
};

Text referenceLine(const ReferenceRow& row) {
  Text line = padToWidth(row.contents, kExplanationColumn - 1);
  line += row.explanation;
  if (row.values.empty()) return line;
  return padToWidth(line, row.valuesColumn - 1) + Text(row.values);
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
  for (const ReferenceRow& row : kReferenceRows) console.printLine(referenceLine(row));
  console.printLine("");
  awaitContinue(console, session.terminal);
}

}  // namespace kv
