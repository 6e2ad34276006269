/*
 * Checks editField, the one-line field editor, by feeding scripted keys through FramedRun and
 * comparing the final value, the field's screen columns and colours, the cursor, and the frame
 * saved at the first key wait. One table of FieldCase rows drives a parameterised test. Two plain
 * tests cover keys left waiting after RETURN and the old value being blanked by the first
 * printable key.
 */
#include <gtest/gtest.h>

#include "console/FieldEditor.h"
#include "support/Keys.h"
#include "support/ScreenChecks.h"

namespace kv {
namespace {

using test::FramedRun;
using test::kBs;
using test::kEsc;
using test::kRet;

// The field's row and first column; each case's cursorColumn is kStart plus the characters left on
// screen.
constexpr int kRow = 5;
constexpr int kStart = 12;

struct FieldCase {
  const char* name;
  std::string value;
  int width;
  std::vector<std::string> keys;  // the last one is the RETURN that ends the edit
  // The value after trimming, which can differ from what is shown: ReturnTrimsBlanks returns "ATZ"
  // but leaves "  ATZ" in the columns.
  std::string result;
  std::string shown;  // the field's columns when the edit ends
  int cursorColumn;
};

// Example, WidthLimitRefusesSurplus: width 2 takes "1" and "2", refuses "3", and leaves the cursor
// at kStart + 2 = 14, one past the field.
const FieldCase kCases[] = {
    {"ReturnKeepsValue", "ATZ", 40, {kRet}, "ATZ", "ATZ", kStart},
    {"ReturnCutsLongValue", "ZMODEMU", 4, {kRet}, "ZMOD", "ZMOD", kStart},
    {"ReturnTrimsBlanks", "  ATZ  ", 40, {kRet}, "ATZ", "  ATZ", kStart},
    {"PrintableKeyStartsAnew", "9999", 4, {"x", kRet}, "x", "x", kStart + 1},
    {"NonPrintableFirstKeysDropped",
     "9999",
     4,
     {kBs, kEsc, test::kTab, test::kCursorUp, test::kFunctionKey1, test::kDelete, test::kHighCode,
      kRet},
     "9999",
     "9999",
     kStart},
    {"WidthLimitRefusesSurplus", "45", 2, {"1", "2", "3", kRet}, "12", "12", kStart + 2},
    {"BackspaceToEmpty", "45", 2, {"7", kBs, kBs, kRet}, "", "", kStart},
    {"BackspaceThenType", "45", 2, {"1", "2", kBs, "3", kRet}, "13", "13", kStart + 2},
    {"BackspaceInMiddle", "ATZ", 40, {"a", "b", "c", kBs, "d", kRet}, "abd", "abd", kStart + 3},
    {"LeadingBlankKeptOnScreen", "ATZ", 40, {" ", "a", "b", kRet}, "ab", " ab", kStart + 3},
    {"OnlyBlanksGiveEmpty", "ATZ", 40, {" ", " ", kRet}, "", "", kStart + 2},
    {"LowerCaseKeptAsTyped", "ATZ", 40, {"a", "t", "z", kRet}, "atz", "atz", kStart + 3},
    {"KeysDroppedWhileTyping",
     "ATZ",
     40,
     {"a", kEsc, test::kTab, test::kCursorUp, test::kFunctionKey1, test::kDelete, test::kHighCode,
      "b", kRet},
     "ab",
     "ab",
     kStart + 2},
};

class FieldEditorTest : public ::testing::TestWithParam<FieldCase> {};

// The row is filled with dots first, so any cell the editor touches outside its
// field shows.
void prepareRow(Console& console) {
  console.locate(kRow, 1);
  console.print(std::string(kScreenColumns, '.'));
  console.locate(kRow, kStart);
}

TEST_P(FieldEditorTest, KeysInValueFieldAndCursorOut) {
  const FieldCase& c = GetParam();
  FramedRun run(c.keys);
  Console& console = run.session.console;
  prepareRow(console);
  Text value = c.value;
  // Inclusive last column of the field; width 4 from column 12 gives 15.
  const int end = kStart + c.width - 1;

  editField(run.session.console, run.terminal, value, kStart, end, kFieldColours);

  EXPECT_EQ(value, c.result);
  EXPECT_EQ(test::textAt(console, kRow, kStart, c.width), padToWidth(c.shown, c.width));
  // The whole field is drawn 15 on 3, whatever its length.
  EXPECT_TRUE(test::coloursAre(console, kRow, kStart, end, 15, 3));
  EXPECT_EQ(console.cell(kRow, kStart - 1).code, '.');
  EXPECT_EQ(console.cell(kRow, end + 1).code, '.');
  // The cell just past the field keeps the row's 11 on 0, so the editor paints no further than
  // end.
  EXPECT_TRUE(test::coloursAre(console, kRow, end + 1, end + 1, 11, 0));
  EXPECT_TRUE(test::cursorAt(console, kRow, c.cursorColumn, true));
  // The editor leaves the console set to the field colours.
  EXPECT_EQ(console.foreground(), 15);
  EXPECT_EQ(console.background(), 3);
  // Every scripted key is used, the closing RETURN included.
  EXPECT_EQ(run.terminal.keysLeft(), 0u);

  // At the first wait the field shows the value, cut or padded to the width.
  const Console& first = run.terminal.frames.front();
  EXPECT_EQ(test::textAt(first, kRow, kStart, c.width), padToWidth(c.value, c.width));
  EXPECT_TRUE(test::coloursAre(first, kRow, kStart, end, 15, 3));
  EXPECT_TRUE(test::cursorAt(first, kRow, kStart, true));
}

INSTANTIATE_TEST_SUITE_P(Cases, FieldEditorTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FieldEditor, StopsAtReturnAndLeavesLaterKeysWaiting) {
  // The first RETURN ends the edit, so the second RETURN and "y" stay unread.
  FramedRun run({"x", kRet, kRet, "y"});
  run.session.console.locate(kRow, kStart);
  Text value = "ATZ";
  editField(run.session.console, run.terminal, value, kStart, kStart + 39, kFieldColours);
  EXPECT_EQ(value, "x");
  EXPECT_EQ(run.terminal.keysLeft(), 2u);
}

TEST(FieldEditor, FirstPrintableKeyBlanksTheWholeField) {
  FramedRun run({"x", kRet});
  run.session.console.locate(kRow, kStart);
  Text value = "9999";
  editField(run.session.console, run.terminal, value, kStart, kStart + 3, kFieldColours);
  // The frame at the wait after "x": the old value is gone, the cursor follows "x".
  const Console& afterX = run.terminal.frames.at(1);
  EXPECT_EQ(test::textAt(afterX, kRow, kStart, 4), "x   ");
  EXPECT_TRUE(test::cursorAt(afterX, kRow, kStart + 1, true));
}

}  // namespace
}  // namespace kv
