/*
 * Drives one whole scripted run through ScriptedTerminal. SetUp queues every key in kWaits before
 * runProgram starts, and the terminal records one frame per wait. The tests compare those frames
 * with the cursor, text and colours tabled for each wait, and check the written kv.cnf and the
 * blank light grey screen left at the end. A separate test re-runs entry 6 from the review and
 * checks that its field starts from the constant 45.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "flow/Driver.h"
#include "support/EntryGoldens.h"
#include "support/Keys.h"
#include "support/ScreenChecks.h"
#include "support/ScreenDump.h"
#include "support/ScriptedTerminal.h"
#include "support/TemporaryDirectory.h"

namespace kv {
namespace {

using test::kRet;

// One wait of the run: the key the user types there, where the cursor waits, and a
// text the screen must show at a row and column.
struct Wait {
  std::string key;
  int cursorRow;
  int cursorColumn;
  // The 1-based row and column where shows begins; exactly shows.size() cells are read there.
  int row;
  int column;
  std::string shows;
};

// Frame i is checked against entry i, so the order here must match the program's waits. "Y" or "y"
// leads to a File name prompt, while "N" or "n" declines the protocol.
const Wait kWaits[] = {
    {kRet, 18, 63, 9, 1, "    KV.CNF is a small file"},
    {kRet, 22, 63, 8, 1, "Contents                Explanation"},
    {"1", 14, 41, 9, 1, " 1)  Communication port number."},
    {kRet, 16, 63, 14, 41, "1"},
    {kRet, 16, 24, 16, 1, "Initialization string: ATZ"},
    {kRet, 18, 63, 18, 20, "Press RETURN to continue or ESCAPE to end. "},
    {"2", 14, 49, 9, 1, " 3)  Initial modem speed."},
    {kRet, 16, 63, 14, 49, "2400"},
    {kRet, 15, 24, 15, 1, "Modem dialing command: ATDT"},
    {kRet, 17, 63, 17, 20, "Press RETURN"},
    {kRet, 15, 27, 15, 1, "Four phone number digits: 9999"},
    {kRet, 17, 63, 17, 20, "Press RETURN"},
    {kRet, 14, 22, 14, 1, "Wait for connection: 45"},
    {kRet, 16, 63, 16, 20, "Press RETURN"},
    {kRet, 18, 30, 18, 1, "Pages in scroll back buffer: 10"},
    {kRet, 20, 63, 20, 20, "Press RETURN"},
    {"Y", 19, 48, 9, 1, " 8)  EXTERNAL UPLOAD file transfer PROTOCOL #1."},
    {kRet, 21, 12, 21, 1, "File name: ZMODEMU"},
    {kRet, 23, 63, 23, 20, "Press RETURN"},
    {"y", 16, 48, 9, 1, " 9)  EXTERNAL DOWNLOAD file transfer PROTOCOL #1."},
    {kRet, 18, 12, 18, 1, "File name: ZMODEMD"},
    {kRet, 20, 63, 20, 20, "Press RETURN"},
    {"N", 14, 48, 9, 1, "10)  EXTERNAL UPLOAD file transfer PROTOCOL #2."},
    {kRet, 16, 63, 14, 48, "N"},
    {"n", 16, 48, 9, 1, "11)  EXTERNAL DOWNLOAD file transfer PROTOCOL #2."},
    // The review follows entry 11 without a key; "C" runs the speed screen again.
    {"C", 22, 63, 18, 35, "k) \" \""},
    {"1", 14, 49, 9, 1, " 3)  Initial modem speed."},
    {kRet, 16, 63, 14, 49, "1200"},
    {kRet, 22, 63, 10, 35, "c) \"1200\""},
};

// Eleven quoted values in entry order, each ending in CR LF. Entry 3 is "1200" because the review
// re-ran the speed screen. The declined protocols 10 and 11 are written as a quoted blank.
constexpr std::string_view kExpectedFile =
    "\"1\"\r\n\"ATZ\"\r\n\"1200\"\r\n\"ATDT\"\r\n\"9999\"\r\n\"45\"\r\n\"10\"\r\n"
    "\"ZMODEMU\"\r\n\"ZMODEMD\"\r\n\" \"\r\n\" \"\r\n";

class TypicalRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every key is queued before the run; keysLeft() being 0 afterwards shows that each key was
    // consumed.
    for (const Wait& wait : kWaits) terminal.type(wait.key);
  }

  test::TemporaryDirectory scratch;
  // Members initialize in declaration order, so scratch must stay above this line and session
  // below terminal and directory.
  const std::filesystem::path directory = scratch.path();
  test::ScriptedTerminal terminal;
  Session session{terminal, directory};
};

TEST_F(TypicalRun, WritesTheFileAndLeavesAnEmptyLightGreyScreen) {
  EXPECT_EQ(runProgram(session), ExitReason::Restored);
  EXPECT_EQ(test::readFile(directory / "kv.cnf"), kExpectedFile);
  EXPECT_EQ(terminal.keysLeft(), 0u);
  // Every row ends blank in colour 7 on 0.
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(test::trimmedRow(session.console, row), "") << row;
    EXPECT_TRUE(test::coloursAre(session.console, row, 1, kScreenColumns, 7, 0));
  }
}

TEST_F(TypicalRun, EveryWaitShowsItsScreen) {
  runProgram(session);
  const auto& frames = terminal.frames;
  // One frame per wait; an extra or missing frame would shift every comparison below.
  ASSERT_EQ(frames.size(), std::size(kWaits));
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("wait " + std::to_string(i));
    const Wait& wait = kWaits[i];
    const Console& screen = frames[i];
    EXPECT_TRUE(test::cursorAt(screen, wait.cursorRow, wait.cursorColumn, true));
    EXPECT_EQ(test::textAt(screen, wait.row, wait.column, static_cast<int>(wait.shows.size())),
              wait.shows);
    // The title row and row 25 keep the first frame's text, and colours 14 on 1, at every wait.
    EXPECT_EQ(test::rowText(screen, 1), test::rowText(frames[0], 1));
    EXPECT_EQ(test::rowText(screen, 25), test::rowText(frames[0], 25));
    EXPECT_TRUE(test::coloursAre(screen, 1, 1, kScreenColumns, 14, 1));
    EXPECT_TRUE(test::coloursAre(screen, 25, 1, kScreenColumns, 14, 1));
  }
  EXPECT_EQ(test::textAt(frames[0], 1, 25, 32), "Kestrovane Configuration Utility");
}

TEST_F(TypicalRun, OnlyTextKeyAndFieldColoursAppearInTheViewport) {
  runProgram(session);
  for (std::size_t i = 0; i < terminal.frames.size(); ++i) {
    const Console& screen = terminal.frames[i];
    // Rows 2 to 24 are the viewport. Only 11 on 0, 15 on 0, and the field pair 15 on 3 may appear
    // there.
    for (int row = 2; row <= 24; ++row)
      for (int column = 1; column <= kScreenColumns; ++column) {
        const Cell& cell = screen.cell(row, column);
        const bool allowed = (cell.foreground == 11 && cell.background == 0) ||
                             (cell.foreground == 15 && cell.background == 0) ||
                             (cell.foreground == 15 && cell.background == 3);
        EXPECT_TRUE(allowed) << "wait " << i << " row " << row << " column " << column;
      }
  }
}

TEST_F(TypicalRun, GoldenScreensAtTwoPrompts) {
  runProgram(session);
  // Indices count from zero in kWaits: frame 3 is the RETURN prompt after entry 1, and frame 18
  // the prompt after the first upload protocol's file name.
  EXPECT_EQ(test::viewportText(terminal.frames.at(3)), test::kComPortGolden);
  EXPECT_EQ(test::viewportText(terminal.frames.at(18)), test::kUploadProtocol1Golden);
}

TEST(ReviewReRun, TypedScreenStartsFromItsConstantNotTheStoredValue) {
  test::TemporaryDirectory scratch;
  const auto& directory = scratch.path();
  test::ScriptedTerminal terminal;
  // Pages, entries 1 to 5 kept, "30" typed for entry 6, the rest kept or declined.
  for (const char* key :
       {"\r", "\r", "1",  "\r", "\r", "\r", "2",  "\r", "\r", "\r", "\r", "\r", "3",
        "0",  "\r", "\r", "\r", "\r", "n",  "\r", "n",  "\r", "n",  "\r", "n"})
    terminal.type(key);
  // At the review: F, RETURN in the field at once, RETURN at the prompt, RETURN to write.
  for (const char* key : {"f", "\r", "\r", "\r"}) terminal.type(key);
  Session session(terminal, directory);

  EXPECT_EQ(runProgram(session), ExitReason::Restored);
  const auto& frames = terminal.frames;
  ASSERT_GE(frames.size(), 4u);
  // The last four frames are the review, the field opened by F, the prompt, and the review after
  // the re-run. The size() - 4 arithmetic relies on exactly those four waits.
  const Console& review = frames[frames.size() - 4];
  const Console& field = frames[frames.size() - 3];
  EXPECT_EQ(test::textAt(review, 13, 35, 7), "f) \"30\"");
  // The field shows the constant 45, not the stored 30, and RETURN accepts it at once, so entry 6
  // becomes 45.
  EXPECT_EQ(test::textAt(field, 14, 1, 23), "Wait for connection: 45");
  EXPECT_TRUE(test::cursorAt(field, 14, 22, true));
  EXPECT_EQ(test::textAt(frames.back(), 13, 35, 7), "f) \"45\"");
  // Entry 3 keeps 2400 from the "2" key, and entries 8 to 11, each declined with n, are written as
  // a quoted blank.
  EXPECT_EQ(test::readFile(directory / "kv.cnf"),
            "\"1\"\r\n\"ATZ\"\r\n\"2400\"\r\n\"ATDT\"\r\n\"9999\"\r\n\"45\"\r\n\"10\"\r\n"
            "\" \"\r\n\" \"\r\n\" \"\r\n\" \"\r\n");
}

}  // namespace
}  // namespace kv
