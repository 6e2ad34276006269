/*
 * Runs runProgram end to end against a ScriptedTerminal, which supplies scripted keys and records
 * Console frames. Each test uses a Session writing into a fresh temporary directory. The tests
 * check the first framed screen and its colours. They also check that ESCAPE at the first page
 * ends with a blank light-grey screen and leaves kv.cnf as it was or uncreated, and that rows 1
 * and 25 stay the same through a longer run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "flow/Driver.h"
#include "support/ScreenDump.h"
#include "support/ScriptedTerminal.h"
#include "support/TemporaryDirectory.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

class DriverRun : public ::testing::Test {
 protected:
  // A fatal failure in SetUp skips the test body, so no file check runs against an empty path.
  void SetUp() override { ASSERT_FALSE(directory.empty()); }

  test::TemporaryDirectory scratch;
  // scratch is declared first, so it exists before this reference is bound to its path.
  const fs::path& directory = scratch.path();
};

// True when every cell is a blank in 7 on 0, the colours a new Console starts with.
bool isEmptyLightGrey(const Console& console) {
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column)
      if (console.cell(row, column) != Cell{' ', 7, 0}) return false;
  return true;
}

TEST_F(DriverRun, FramesTheScreenBeforeTheFirstWait) {
  test::ScriptedTerminal terminal;
  Session session(terminal, directory);
  // With no keys at all the run ends at its first wait, after exactly one frame and before any
  // file is written.
  EXPECT_EQ(runProgram(session), ExitReason::InputExhausted);
  ASSERT_EQ(terminal.frames.size(), 1u);
  const Console& first = terminal.frames.front();
  EXPECT_EQ(first.cell(1, 25), (Cell{'K', 14, 1}));
  EXPECT_EQ(first.cell(1, 1).code, 198);
  EXPECT_EQ(first.cell(25, 80), (Cell{181, 14, 1}));
  EXPECT_EQ(first.viewport(), (TextViewport{2, 24}));
  EXPECT_EQ(first.foreground(), 11);
  EXPECT_EQ(first.background(), 0);
  EXPECT_TRUE(first.cursorVisible());
  EXPECT_FALSE(fs::exists(directory / "kv.cnf"));
}

TEST_F(DriverRun, EscapeAtTheFirstPageLeavesAnExistingFileAlone) {
  test::writeFile(directory / "kv.cnf", "old contents");
  test::ScriptedTerminal terminal{"\x1b"};
  Session session(terminal, directory);
  EXPECT_EQ(runProgram(session), ExitReason::Restored);
  EXPECT_TRUE(isEmptyLightGrey(session.console));
  EXPECT_EQ(session.console.cursorRow(), 2);
  EXPECT_EQ(session.console.cursorColumn(), 1);
  // Ending at the first page restores the screen and cursor but does not write the configuration.
  EXPECT_EQ(test::readFile(directory / "kv.cnf"), "old contents");
}

TEST_F(DriverRun, EscapeAtTheFirstPageCreatesNoFile) {
  test::ScriptedTerminal terminal{"\x1b"};
  Session session(terminal, directory);
  EXPECT_EQ(runProgram(session), ExitReason::Restored);
  EXPECT_TRUE(fs::is_empty(directory));
}

TEST_F(DriverRun, TheBarsStayOnEveryScreenUntilTheEnd) {
  test::ScriptedTerminal terminal;
  terminal.typeEach("\r\r1\r\r\r1\r\r\r\r\r\r\r\r\rn\rn\rn\rn");
  Session session(terminal, directory);
  runProgram(session);
  // More than 14 frames shows the script got through many screens, so the loop compares the bars
  // across all of them with the first frame.
  ASSERT_GT(terminal.frames.size(), 14u);
  for (const Console& frame : terminal.frames) {
    EXPECT_EQ(test::rowText(frame, 1), test::rowText(terminal.frames.front(), 1));
    EXPECT_EQ(test::rowText(frame, 25), test::rowText(terminal.frames.front(), 25));
  }
}

}  // namespace
}  // namespace kv
