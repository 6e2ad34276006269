/*
 * Tests an 80-column, 25-row text console. It covers cursor placement, the row range (viewport)
 * that print scrolls within, colour state, tabbing, clearing, and the deferred wrap that follows a
 * full row. It also covers range checks that throw IllegalFunctionCall and three text helpers.
 * Most tests use the ScreensConsole fixture: the screen is cleared, the viewport set to rows 2 to
 * 24 and the colours to 11 on 0, so rows 1 and 25 lie outside the scrolling area. Results are read
 * back through test::rowText and Console::cell.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/Console.h"
#include "console/ConsoleError.h"
#include "console/Text.h"
#include "support/ScreenDump.h"

namespace kv {
namespace {

// The console as the screens run it: viewport 2 to 24, light cyan on black.
class ScreensConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing before the colours change leaves every cell blank in 7 on 0, which TabTo relies on
    // when it expects the untouched target cell to still be {' ', 7, 0}.
    console.clearScreen();
    console.setViewport(2, 24);
    console.setColours(11, 0);
  }
  // Marks every row with its own number so scrolling shows which row went where.
  void numberRows() {
    for (int row = 1; row <= kScreenRows; ++row) {
      // A one-row viewport around each row lets locate reach row 1, which the 2-to-24 viewport
      // rejects (see RowAboveViewport).
      console.setViewport(row, row);
      console.locate(row, 1);
      console.print("row " + std::to_string(row));
    }
    // Setting the viewport also puts the cursor at its top row, column 1, as the bottom-row test
    // below shows.
    console.setViewport(2, 24);
  }
  Console console;
};

TEST(ConsoleStart, InitialStateIsHiddenCursorLightGreyOnBlack) {
  Console console;
  EXPECT_FALSE(console.cursorVisible());
  EXPECT_EQ(console.foreground(), 7);
  EXPECT_EQ(console.background(), 0);
  EXPECT_EQ(console.viewport(), (TextViewport{1, 24}));
}

TEST(ConsoleBottomRow, EightyCharactersOnRow25ScrollNothing) {
  Console console;
  console.clearScreen();
  console.setViewport(25, 25);
  console.locate(25, 1);
  console.print(std::string(80, 'x'));
  EXPECT_EQ(test::rowText(console, 25), std::string(80, 'x'));
  EXPECT_EQ(test::rowText(console, 24), std::string(80, ' '));
  // The row is full, yet the cursor reports column 1 of the same row: on the viewport's bottom row
  // the wrap waits instead of scrolling, so row 24 stays blank.
  EXPECT_EQ(console.cursorColumn(), 1);
  EXPECT_EQ(console.cursorRow(), 25);
  console.setViewport(2, 24);
  EXPECT_EQ(console.cursorRow(), 2);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(ScreensConsole, FullRowWithLineEndMovesDownExactlyOneRow) {
  console.locate(5, 1);
  console.locate(6, 1);
  console.print("keep");
  console.locate(5, 1);
  // The 80 characters leave the wrap pending and the line end consumes it, so the cursor moves
  // down once, to row 6, and row 6 keeps "keep" rather than being skipped or overwritten.
  console.printLine(std::string(80, 'x'));
  EXPECT_EQ(console.cursorRow(), 6);
  EXPECT_EQ(console.cursorColumn(), 1);
  EXPECT_EQ(test::rowText(console, 6).substr(0, 4), "keep");
}

TEST_F(ScreensConsole, TextThatDoesNotFitStartsOnTheNextRow) {
  console.locate(7, 79);
  // Only columns 79 and 80 are free, so the whole three-character text moves to row 8 and the
  // cursor ends at column 1 + 3 = 4.
  console.print("abc");
  EXPECT_EQ(test::rowText(console, 8).substr(0, 3), "abc");
  EXPECT_EQ(test::rowText(console, 7), std::string(80, ' '));
  EXPECT_EQ(console.cursorColumn(), 4);
}

TEST_F(ScreensConsole, TextLongerThanARowFromColumnOneWraps) {
  console.locate(3, 1);
  // Text wider than a row is split, not moved: 80 characters fill row 3, the other 5 go to row 4,
  // and the cursor ends at column 5 + 1 = 6.
  console.print(std::string(85, 'y'));
  EXPECT_EQ(test::rowText(console, 3), std::string(80, 'y'));
  EXPECT_EQ(test::rowText(console, 4).substr(0, 6), "yyyyy ");
  EXPECT_EQ(console.cursorRow(), 4);
  EXPECT_EQ(console.cursorColumn(), 6);
}

TEST_F(ScreensConsole, LineEndOnBottomRowScrollsOnlyTheViewport) {
  numberRows();
  // These colours are the ones the blank row brought in by the scroll is filled with.
  console.setColours(15, 3);
  console.locate(24, 1);
  console.printLine("");
  EXPECT_EQ(test::rowText(console, 1).substr(0, 6), "row 1 ");
  EXPECT_EQ(test::rowText(console, 2).substr(0, 6), "row 3 ");
  EXPECT_EQ(test::rowText(console, 23).substr(0, 6), "row 24");
  EXPECT_EQ(test::rowText(console, 24), std::string(80, ' '));
  // Rows 2 to 24 moved up by one, so row 2 now holds "row 3", while rows 1 and 25 outside the
  // viewport stay in place.
  EXPECT_EQ(console.cell(24, 1), (Cell{' ', 15, 3}));
  EXPECT_EQ(test::rowText(console, 25).substr(0, 6), "row 25");
  EXPECT_EQ(console.cursorRow(), 24);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(ScreensConsole, PendingCursorReportsTheNextRowAndTouchesNothing) {
  console.locate(10, 71);
  console.print("0123456789");
  EXPECT_TRUE(console.isPending());
  // Columns 71 to 80 are filled, so the cursor reports the next row while the visible cursor stays
  // on the last written cell (10, 80) and row 11 is not touched until the next character arrives.
  EXPECT_EQ(console.cursorRow(), 11);
  EXPECT_EQ(console.cursorColumn(), 1);
  EXPECT_EQ(console.visibleRow(), 10);
  EXPECT_EQ(console.visibleColumn(), 80);
  EXPECT_EQ(test::rowText(console, 11), std::string(80, ' '));
  console.print("z");
  EXPECT_EQ(console.cell(11, 1).code, 'z');
}

TEST_F(ScreensConsole, PendingOnBottomRowReportsTheSameRow) {
  console.locate(24, 80);
  console.print("x");
  // On the bottom row there is no next row to report, so the pending cursor reports row 24 again
  // and nothing scrolls yet.
  EXPECT_EQ(console.cursorRow(), 24);
  EXPECT_EQ(console.cursorColumn(), 1);
}

// from is the starting column on row 12, and to is the argument given to tabTo.
struct TabCase {
  int from;
  int to;
  int row;  // where the cursor ends, starting on row 12
};

class TabTo : public ScreensConsole, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabTo, EndsInTheTargetColumn) {
  const TabCase c = GetParam();
  console.setColours(15, 3);
  console.locate(12, c.from);
  console.tabTo(c.to);
  // A target below 1 becomes column 1, and larger targets wrap modulo 80; for example, 100 gives
  // ((100 - 1) % 80) + 1 = 20. A target behind the cursor, such as 25 to 20 or 5 to 0, moves to
  // row 13.
  const int target = c.to < 1 ? 1 : ((c.to - 1) % 80) + 1;
  EXPECT_EQ(console.cursorRow(), c.row);
  EXPECT_EQ(console.cursorColumn(), target);
  // On the same row the blanks start at the starting column; after moving to the next row they
  // start at column 1.
  const int firstBlank = c.row == 12 ? c.from : 1;
  for (int column = firstBlank; column < target; ++column)
    EXPECT_EQ(console.cell(c.row, column), (Cell{' ', 15, 3})) << column;
  EXPECT_EQ(console.cell(c.row, target), (Cell{' ', 7, 0})) << "the target cell is not written";
}

INSTANTIATE_TEST_SUITE_P(Columns, TabTo,
                         ::testing::Values(TabCase{20, 20, 12}, TabCase{25, 20, 13},
                                           TabCase{1, 35, 12}, TabCase{17, 17, 12},
                                           TabCase{5, 0, 13}, TabCase{5, 100, 12}),
                         [](const ::testing::TestParamInfo<TabCase>& info) {
                           // Builds names such as "From25To20" from each case's columns.
                           return "From" + std::to_string(info.param.from) + "To" +
                                  std::to_string(info.param.to);
                         });

TEST_F(ScreensConsole, TabFromPendingStateGoesToTheNextRow) {
  console.locate(12, 80);
  console.print("x");
  // The pending wrap already puts the cursor on row 13, so tabbing reaches column 20 there instead
  // of moving down a second time.
  console.tabTo(20);
  EXPECT_EQ(console.cursorRow(), 13);
  EXPECT_EQ(console.cursorColumn(), 20);
}

TEST_F(ScreensConsole, ClearViewportKeepsTheBarRows) {
  numberRows();
  console.setColours(15, 3);
  console.clearViewport();
  EXPECT_EQ(test::rowText(console, 1).substr(0, 6), "row 1 ");
  EXPECT_EQ(test::rowText(console, 25).substr(0, 6), "row 25");
  // The cleared rows take the current colours, 15 on 3; column 40 samples each row.
  for (int row = 2; row <= 24; ++row) EXPECT_EQ(console.cell(row, 40), (Cell{' ', 15, 3}));
  EXPECT_EQ(console.cursorRow(), 2);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(ScreensConsole, ClearScreenBlanksAllRowsAndGoesToViewportTop) {
  numberRows();
  console.setColours(7, 0);
  console.clearScreen();
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(test::rowText(console, row), std::string(80, ' '));
  // The screen is cleared to row 1, but the cursor goes to the viewport's top row, 2.
  EXPECT_EQ(console.cursorRow(), 2);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(ScreensConsole, LocateKeepsWhatIsOmitted) {
  console.locate(14, 30, true);
  // An omitted row or column keeps its current value, while an explicit false hides the cursor; an
  // omitted visibility, as in locate(9, 1) below, leaves it as it was.
  console.locate(std::nullopt, 12, false);
  EXPECT_EQ(console.cursorRow(), 14);
  EXPECT_EQ(console.cursorColumn(), 12);
  EXPECT_FALSE(console.cursorVisible());
  console.locate(std::nullopt, std::nullopt, true);
  EXPECT_TRUE(console.cursorVisible());
  console.locate(9, 1);
  EXPECT_TRUE(console.cursorVisible());
}

TEST_F(ScreensConsole, ColoursApplyToWhatIsPrintedAfterwardsOnly) {
  console.locate(3, 1);
  console.print("a");
  console.setForeground(15);
  console.print("b");
  EXPECT_EQ(console.cell(3, 1), (Cell{'a', 11, 0}));
  EXPECT_EQ(console.cell(3, 2), (Cell{'b', 15, 0}));
}

TEST_F(ScreensConsole, PrintPlainIgnoresTheViewportAndScrollsTheWholeScreen) {
  numberRows();
  console.locate(25, 1);
  // Unlike print, the line end here scrolls all 25 rows, so "row 1" is lost and every bar row
  // moves up.
  console.printPlain("\r\nnew bottom");
  EXPECT_EQ(test::rowText(console, 1).substr(0, 6), "row 2 ");
  EXPECT_EQ(test::rowText(console, 24).substr(0, 6), "row 25");
  EXPECT_EQ(test::rowText(console, 25).substr(0, 11), "new bottom ");
  console.locate(25, 78);
  // From column 78, "abc" fills columns 78 to 80 and "d" wraps. That scrolls the whole screen
  // again, so "abc" ends on row 24 and "d" at row 25, column 1; the text is split, not moved
  // whole.
  console.printPlain("abcd");
  EXPECT_EQ(test::rowText(console, 24).substr(77, 3), "abc");
  EXPECT_EQ(test::rowText(console, 25).substr(0, 2), "d ");
}

// Captureless lambdas convert to the plain function pointer in call, and name becomes the test
// name.
struct BadCall {
  const char* name;
  void (*call)(Console&);
};

class OutOfRange : public ::testing::TestWithParam<BadCall> {};

TEST_P(OutOfRange, IsAnIllegalFunctionCall) {
  Console console;
  // With rows 2 to 24, row 1 lies above the viewport. Foreground 16 and background 8 are each one
  // past the values these calls accept.
  console.setViewport(2, 24);
  EXPECT_THROW(GetParam().call(console), IllegalFunctionCall);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, OutOfRange,
    ::testing::Values(BadCall{"ViewportUpsideDown", [](Console& c) { c.setViewport(10, 9); }},
                      BadCall{"ViewportBelowScreen", [](Console& c) { c.setViewport(2, 26); }},
                      BadCall{"ForegroundSixteen", [](Console& c) { c.setForeground(16); }},
                      BadCall{"BackgroundEight", [](Console& c) { c.setColours(7, 8); }},
                      BadCall{"ColumnZero", [](Console& c) { c.locate(5, 0); }},
                      BadCall{"ColumnEightyOne", [](Console& c) { c.locate(5, 81); }},
                      BadCall{"RowAboveViewport", [](Console& c) { c.locate(1, 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConsoleLocate, RowTwentyFiveIsAcceptedOutsideTheViewport) {
  Console console;
  console.setViewport(2, 24);
  // Unlike row 1, row 25 passes locate even though the viewport ends at row 24.
  EXPECT_NO_THROW(console.locate(25, 1));
}

// Texts are compared as std::string compares them, which must be code by code, unsigned.
TEST(TextHelpers, CompareUnsignedShorterFirst) {
  EXPECT_LT(Text(""), Text(" "));
  EXPECT_LT(Text("a"), Text("ab"));
  // '~' is code 126 and 0xC8 is 200; with signed chars 0xC8 would be negative and sort first.
  EXPECT_LT(Text("~"), Text("\xC8"));
  // The length argument keeps the leading NUL, which would otherwise end the literal; code 0 sorts
  // below the blank at 32 even though this text is longer.
  EXPECT_LT(Text(std::string("\0H", 2)), Text(" "));
  EXPECT_FALSE(Text("ab") < Text("ab"));
}

TEST(TextHelpers, TrimPadRepeat) {
  EXPECT_EQ(trimBlanks("  ATZ  "), "ATZ");
  EXPECT_EQ(trimBlanks("    "), "");
  EXPECT_EQ(trimBlanks(" a b "), "a b");
  // Only blanks are trimmed; tabs stay on both sides.
  EXPECT_EQ(trimBlanks("\tx\t"), "\tx\t");
  EXPECT_EQ(padToWidth("ATZ", 5), "ATZ  ");
  // padToWidth both pads with blanks and cuts to the width.
  EXPECT_EQ(padToWidth("ZMODEMU", 4), "ZMOD");
  EXPECT_EQ(padToWidth("", 0), "");
  EXPECT_EQ(repeatChar(205, 3), "\xCD\xCD\xCD");
  EXPECT_EQ(repeatChar(' ', 0), "");
}

}  // namespace
}  // namespace kv
