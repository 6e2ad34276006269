/*
 * Checks the two opening pages, the introduction and the reference table, as drawn into the frames
 * a FramedRun records, one frame for each key the prompt reads. Each page fills rows 2 to 24 in
 * colours 11 on 0 and ends with the continue prompt at column 20, so the cursor rests at column
 * 63. The last test runs the whole program to show that ESCAPE at the second page writes no
 * kv.cnf.
 */
#include <gtest/gtest.h>

#include "console/ProgramExit.h"
#include "flow/Driver.h"
#include "screens/Pages.h"
#include "support/Keys.h"
#include "support/ScreenChecks.h"
#include "support/ScreenDump.h"
#include "support/TemporaryDirectory.h"

namespace kv {
namespace {

using test::FramedRun;
using test::kEsc;
using test::kRet;
constexpr std::string_view kPrompt = "Press RETURN to continue or ESCAPE to end. ";

// Rows 2 to 24 of the reference page at its prompt.
constexpr std::string_view kReferenceGolden =
    R"(
Note the contents of KV.CNF as distributed, what every line means, and the
acceptable ranges of values, if any.

As
Distributed
Contents                Explanation                     Acceptable values

"1"       communication port number                         "1" OR "2"
"ATZ"     modem initialization string
"1200"    initial modem speed in bps                 "300", "1200" OR "2400"
"ATDT"    modem dialing command
"9999"    last 4 digits of your phone number
"45"      time modem should wait for carrier               "30" to "60"
"10"      number of pages in scroll back buffer            "10" to "50"
" "       external   upload file transfer protocol #1 or 1 space
" "       external download file transfer protocol #1 or 1 space
" "       external   upload file transfer protocol #2 or 1 space
" "       external download file transfer protocol #2 or 1 space

                   Press RETURN to continue or ESCAPE to end.


)";

// Gives the trimmed length of each row from first to last inclusive; the introduction has no
// golden text, so these lengths pin its wording.
std::vector<int> lineLengths(const Console& console, int first, int last) {
  std::vector<int> lengths;
  for (int row = first; row <= last; ++row)
    lengths.push_back(static_cast<int>(test::trimmedRow(console, row).size()));
  return lengths;
}

// One RETURN gives one frame. The text fills rows 9 to 16 and starts with four spaces. Row 17
// stays blank before the prompt, which starts at column 20, so the visible cursor lands at 20 + 43
// = 63.
TEST(Introduction, EightLinesFromRowNineThenPromptOnRowEighteen) {
  FramedRun run({kRet});
  showIntroduction(run.session);
  ASSERT_EQ(run.terminal.frames.size(), 1u);
  const Console& screen = run.terminal.frames[0];

  EXPECT_TRUE(test::rowsBlank(screen, 2, 8));
  EXPECT_EQ(test::textAt(screen, 9, 1, 5), "    K");
  EXPECT_EQ(lineLengths(screen, 9, 16), (std::vector<int>{77, 77, 74, 75, 70, 77, 73, 26}));
  EXPECT_NE(test::trimmedRow(screen, 11).find("(\")"), std::string::npos);
  EXPECT_TRUE(test::rowsBlank(screen, 17, 17));
  EXPECT_EQ(test::textAt(screen, 18, 20, 43), kPrompt);
  EXPECT_TRUE(test::rowsBlank(screen, 19, 24));
  for (int row = 2; row <= 24; ++row) EXPECT_TRUE(test::coloursAre(screen, row, 1, 80, 11, 0));
  EXPECT_TRUE(test::cursorAt(screen, 18, 63, true));
  EXPECT_TRUE(test::barsIntact(screen));
}

// Each of the eight text rows must leave at least two of the 80 columns unused.
TEST(Introduction, NoLineLongerThanSeventyEightColumns) {
  FramedRun run({kRet});
  showIntroduction(run.session);
  for (int row = 9; row <= 16; ++row)
    EXPECT_LE(test::trimmedRow(run.terminal.frames[0], row).size(), 78u) << "row " << row;
}

// The prompt sits four rows lower than on the introduction, at row 22, with the cursor again at
// column 63.
TEST(Reference, ShowsTheFixedTableAndPromptOnRowTwentyTwo) {
  FramedRun run({kRet});
  showReference(run.session);
  ASSERT_EQ(run.terminal.frames.size(), 1u);
  const Console& screen = run.terminal.frames[0];

  EXPECT_EQ(test::viewportText(screen), kReferenceGolden);
  EXPECT_EQ(lineLengths(screen, 3, 4), (std::vector<int>{74, 36}));
  EXPECT_EQ(lineLengths(screen, 10, 20),
            (std::vector<int>{70, 37, 76, 31, 44, 71, 71, 64, 64, 64, 64}));
  for (int row = 2; row <= 24; ++row) EXPECT_TRUE(test::coloursAre(screen, row, 1, 80, 11, 0));
  EXPECT_TRUE(test::barsIntact(screen));
  // The page leaves the cursor's visibility as it found it.
  EXPECT_TRUE(test::cursorAt(screen, 22, 63, false));
}

// Column 1 holds each value's opening quote and column 11 its explanation, with column 10 blank.
// The acceptable values end flush with their row: row 10 is 70 long and ends with a 10-character
// value starting at column 61, so columns 60 and 61 read a space and a quote. Rows 12, 15 and 16
// are checked the same way at 54 and 60.
TEST(Reference, ColumnsOfTheTable) {
  FramedRun run({kRet});
  showReference(run.session);
  const Console& screen = run.terminal.frames[0];
  EXPECT_EQ(test::textAt(screen, 8, 25, 11), "Explanation");
  EXPECT_EQ(test::textAt(screen, 8, 57, 17), "Acceptable values");
  for (int row = 10; row <= 20; ++row) {
    EXPECT_EQ(screen.cell(row, 1).code, '"') << "row " << row;
    EXPECT_EQ(screen.cell(row, 10).code, ' ') << "row " << row;
    EXPECT_NE(screen.cell(row, 11).code, ' ') << "row " << row;
  }
  EXPECT_EQ(test::textAt(screen, 10, 60, 2), " \"");
  EXPECT_EQ(test::textAt(screen, 12, 53, 2), " \"");
  EXPECT_EQ(test::textAt(screen, 15, 59, 2), " \"");
  EXPECT_EQ(test::textAt(screen, 16, 59, 2), " \"");
}

// After both pages the cursor is still visible at the reference prompt, and the console colours
// are still 11 on 0.
TEST(Pages, CursorStaysVisibleFromTheFirstPageToTheSecond) {
  FramedRun run({kRet, kRet});
  showIntroduction(run.session);
  showReference(run.session);
  ASSERT_EQ(run.terminal.frames.size(), 2u);
  EXPECT_TRUE(test::cursorAt(run.terminal.frames[1], 22, 63, true));
  EXPECT_EQ(run.session.console.foreground(), 11);
  EXPECT_EQ(run.session.console.background(), 0);
}

// Five keys give five frames, one for each key read; the four ignored keys must leave every frame
// identical to the first.
TEST(Pages, OtherKeysAtThePromptChangeNothing) {
  FramedRun run({"x", "1", test::kFunctionKey1, test::kCursorUp, kRet});
  showIntroduction(run.session);
  ASSERT_EQ(run.terminal.frames.size(), 5u);
  for (const Console& frame : run.terminal.frames) EXPECT_EQ(frame, run.terminal.frames[0]);
}

// RETURN passes the introduction and ESCAPE ends the run at the reference page. The run still
// reports Restored, no kv.cnf appears in the directory, and row 1 comes back in colours 7 on 0.
TEST(Pages, EscapeAtTheReferencePromptEndsWithoutAFile) {
  test::TemporaryDirectory scratch;
  const auto& directory = scratch.path();
  FramedRun run({kRet, kEsc}, directory);
  EXPECT_EQ(runProgram(run.session), ExitReason::Restored);
  EXPECT_FALSE(std::filesystem::exists(directory / "kv.cnf"));
  EXPECT_TRUE(test::coloursAre(run.session.console, 1, 1, 80, 7, 0));
}

}  // namespace
}  // namespace kv
