/*
 * Draws the eleven values with their letters and waits for one key among RETURN, ESCAPE and the
 * entry letters. RETURN writes KV.CNF, records the outcome in the session and ends through
 * restoreAndExit. ESCAPE ends the same way without writing. A letter runs that entry's screen and
 * then redraws. The loop is left only by restoreAndExit or a thrown error.
 */
#include "flow/ReviewScreen.h"

#include "console/KeyPrompts.h"
#include "console/Palette.h"
#include "console/ProgramExit.h"
#include "flow/writer/ConfigFileWriter.h"
#include "screens/EntryScreens.h"

namespace kv {

namespace {

// The position of a letter gives its entry number: 'A' is entry 1 and 'K' is entry 11.
constexpr std::string_view kEntryKeys = "ABCDEFGHIJK";
constexpr int kHeadingRow = 6;
// The heading and the values stand in columns of their own; the prompts at kPromptColumn.
constexpr int kHeadingColumn = 17;
constexpr int kValueColumn = 35;

void drawValues(Session& session) {
  Console& console = session.console;
  console.clearViewport();
  console.locate(kHeadingRow, 1);
  console.tabTo(kHeadingColumn);
  console.printLine("You have entered the following values for KV.CNF");
  console.setForeground(kValueColours.foreground);
  console.printLine("");
  for (EntryNumber entry = 1; entry <= kEntryCount; ++entry) {
    console.tabTo(kValueColumn);
    Text line;
    // Entry 1 is labelled "a)" and entry 11 "k)".
    line += static_cast<char>('a' + entry - 1);
    line += ") \"";
    line += session.values.get(entry);
    line += '"';
    console.printLine(line);
  }
  console.setForeground(kExplanationColours.foreground);
  console.printLine("");
  console.tabTo(kPromptColumn);
  console.printLine("Press RETURN to write file and end.");
  console.tabTo(kPromptColumn);
  console.printLine("Press ESCAPE to end without writing file.");
  console.tabTo(kPromptColumn);
  console.print("Press ABCDEFGHIJK to change any one entry. ");
}

}  // namespace

void showReview(Session& session) {
  Text accepted(kReturn);
  accepted += kEscape;
  accepted += kEntryKeys;
  for (;;) {
    drawValues(session);
    const Key key = readChoiceKey(session.console, session.terminal, accepted, true);
    if (key == kReturn) {
      session.unconfirmedWrite = writeConfigFile(session.values, session.directory);
      // This is set only after writeConfigFile returns, so a thrown FileWriteError leaves it
      // false.
      session.written = true;
      restoreAndExit(session.console);
    }
    if (key == kEscape) restoreAndExit(session.console);
    // Any other accepted key is a letter; for example, 'C' is found at index 2, so entry 3's
    // screen runs.
    entryScreen(static_cast<EntryNumber>(kEntryKeys.find(key[0]) + 1))(session);
  }
}

}  // namespace kv
