/*
 * Holds screen assertions for tests that drive screens in-process. FramedRun queues the keys and
 * puts its session's console on framedScreen, the state every screen starts from. The checks read
 * a Console's cells and cursor. The AssertionResult checks name the first row and column that
 * fails.
 */
#include "support/ScreenChecks.h"

#include "support/FramedScreen.h"
#include "support/ScreenDump.h"

namespace kv::test {

FramedRun::FramedRun(const std::vector<std::string>& keys, std::filesystem::path directory)
    : session(terminal, std::move(directory)) {
  for (const std::string& key : keys) terminal.type(key);
  // The framed screen replaces the session's console after the keys are queued, so every run
  // starts from bars plus a cleared viewport.
  session.console = framedScreen();
}

std::string viewportText(const Console& console) {
  std::string text;
  // Every one of the 23 rows adds a line feed, so a blank viewport gives 23 line feeds.
  for (int row = 2; row <= 24; ++row) text += trimmedRow(console, row) + "\n";
  return text;
}

std::string textAt(const Console& console, int row, int column, int count) {
  std::string text;
  for (int c = column; c < column + count; ++c)
    text += static_cast<char>(console.cell(row, c).code);
  return text;
}

::testing::AssertionResult coloursAre(const Console& console, int row, int first, int last,
                                      int foreground, int background) {
  for (int column = first; column <= last; ++column) {
    const Cell& cell = console.cell(row, column);
    if (cell.foreground != foreground || cell.background != background)
      return ::testing::AssertionFailure()
             << "row " << row << " column " << column << " is " << int{cell.foreground} << " on "
             << int{cell.background} << ", expected " << foreground << " on " << background;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult rowsBlank(const Console& console, int first, int last) {
  for (int row = first; row <= last; ++row) {
    if (!trimmedRow(console, row).empty())
      return ::testing::AssertionFailure()
             << "row " << row << " holds \"" << trimmedRow(console, row) << "\"";
    // Text is checked before colours; a blank row must still be 11 on 0 across all columns.
    if (auto colours = coloursAre(console, row, 1, kScreenColumns, 11, 0); !colours) return colours;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult barsIntact(const Console& console) {
  // Built once and reused by every call as the reference for both bar rows.
  static const Console framed = framedScreen();
  for (const int row : {1, kScreenRows}) {
    for (int column = 1; column <= kScreenColumns; ++column)
      if (!(console.cell(row, column) == framed.cell(row, column)))
        return ::testing::AssertionFailure()
               << "bar row " << row << " changed at column " << column;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult cursorAt(const Console& console, int row, int column, bool visible) {
  if (console.visibleRow() == row && console.visibleColumn() == column &&
      console.cursorVisible() == visible)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "cursor at " << console.visibleRow() << "," << console.visibleColumn()
         << (console.cursorVisible() ? " shown" : " hidden") << ", expected " << row << ","
         << column << (visible ? " shown" : " hidden");
}

}  // namespace kv::test
