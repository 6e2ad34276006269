/*
 * Shared steps for entry screens: printing paragraphs, opening a screen at kParagraphRow, and
 * painting then editing a fresh field.
 */
#include "screens/ScreenLayout.h"

#include "console/FieldEditor.h"
#include "console/Palette.h"

namespace kv {

void printParagraph(Console& console, Paragraph paragraph) {
  for (const std::string_view line : paragraph) console.printLine(line);
}

void beginEntryScreen(Console& console, Paragraph paragraph) {
  console.clearViewport();
  console.locate(kParagraphRow, 1);
  printParagraph(console, paragraph);
  console.printLine("");
}

Text editNewField(Session& session, std::string_view startText, int width) {
  Console& console = session.console;
  const int row = console.cursorRow();
  const int firstColumn = console.cursorColumn();
  console.setColours(kFieldColours);
  console.print(repeatChar(' ', width));
  // Printing the blank field moved the cursor past it, so editing must start back at its first
  // column.
  console.locate(row, firstColumn);
  Text value(startText);
  // The last column is firstColumn + width - 1: width 10 from column 24 ends at 33.
  editField(console, session.terminal, value, firstColumn, firstColumn + width - 1, kFieldColours);
  return value;
}

}  // namespace kv
