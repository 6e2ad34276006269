#include "flow/ReviewScreen.h"

#include "console/KeyPrompts.h"
#include "flow/ConfigFileWriter.h"
#include "flow/Driver.h"
#include "screens/EntryScreens.h"

namespace kv {

namespace {

constexpr std::string_view kEntryKeys = "ABCDEFGHIJK";

void drawValues(Session& session) {
  Console& console = session.console;
  console.clearViewport();
  console.locate(6, 1);
  console.tabTo(17);
  console.printLine("You have entered the following values for KV.CNF");
  console.setForeground(15);
  console.printLine("");
  for (EntryNumber entry = 1; entry <= kEntryCount; ++entry) {
    console.tabTo(35);
    Text line;
    line += static_cast<char>('a' + entry - 1);
    line += ") \"";
    line += session.values.get(entry);
    line += '"';
    console.printLine(line);
  }
  console.setForeground(11);
  console.printLine("");
  console.tabTo(20);
  console.printLine("Press RETURN to write file and end.");
  console.tabTo(20);
  console.printLine("Press ESCAPE to end without writing file.");
  console.tabTo(20);
  console.print("Press ABCDEFGHIJK to change any one entry. ");
}

}  // namespace

void showReview(Session& session) {
  Text accepted(kReturn);
  accepted += kEscape;
  accepted += kEntryKeys;
  for (;;) {
    drawValues(session);
    const Key key = readChoiceKey(session, accepted, true);
    if (key == kReturn) {
      session.unconfirmedWrite = writeConfigFile(session.values, session.directory);
      restoreAndExit(session);
    }
    if (key == kEscape) restoreAndExit(session);
    entryScreen(static_cast<EntryNumber>(kEntryKeys.find(key[0]) + 1))(session);
  }
}

}  // namespace kv
