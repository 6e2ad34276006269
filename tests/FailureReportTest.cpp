#include <gtest/gtest.h>

#include <string>

#include "flow/ConfigFileWriter.h"
#include "flow/Driver.h"
#include "flow/FailureReport.h"
#include "support/FramedScreen.h"
#include "support/ReviewUser.h"
#include "support/ScreenDump.h"
#include "support/ScriptedTerminal.h"
#include "support/TemporaryDirectory.h"

namespace kv {
namespace {

using test::rowText;
using test::trimmedRow;

constexpr char kReport[] = "Disk full in module KV-SETUP at address 1A2F:00B6";
constexpr char kWaitLine[] = "Hit any key to return to system";

// A screen as the review leaves it: bars, text on every row, cursor after the prompt.
Console reviewLikeScreen() {
  Console console = test::framedScreen();
  for (int row = 2; row <= 21; ++row) console.printLine("row " + std::to_string(row));
  console.tabTo(20);
  console.print("Press ABCDEFGHIJK to change any one entry. ");
  return console;
}

ExitReason report(Session& session) {
  try {
    reportErrorAndExit(session, "Disk full", "1A2F:00B6");
  } catch (const ProgramExit& end) {
    return end.reason;
  }
}

TEST(FailureReport, RedirectedRunPrintsTheReportLineOnly) {
  test::ScriptedTerminal terminal{"x"};
  Session session(terminal, ".");
  session.console = reviewLikeScreen();
  const Console before = session.console;
  EXPECT_EQ(report(session), ExitReason::Reported);
  EXPECT_EQ(trimmedRow(session.console, 23), kReport);
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row == 23) continue;
    EXPECT_EQ(rowText(session.console, row), rowText(before, row)) << row;
  }
  EXPECT_EQ(session.console.cursorRow(), 24);
  EXPECT_EQ(session.console.cursorColumn(), 1);
  EXPECT_EQ(terminal.discards, 0);
  EXPECT_EQ(terminal.pauses, 0);
  EXPECT_EQ(terminal.keysLeft(), 1u);
}

// On a console the report asks for a key; the screen, bars included, scrolls up as
// the last line end goes past row 25, and nothing is cleared.
TEST(FailureReport, ConsoleRunWaitsForOneKeyAfterAPause) {
  test::ScriptedTerminal terminal({"x", "y"}, true);
  Session session(terminal, ".");
  session.console = reviewLikeScreen();
  const Console before = session.console;
  EXPECT_EQ(report(session), ExitReason::Reported);
  EXPECT_EQ(terminal.pauses, 1);
  EXPECT_EQ(terminal.discards, 1);
  EXPECT_EQ(terminal.keysLeft(), 1u);

  ASSERT_FALSE(terminal.frames.empty());
  const Console& waiting = terminal.frames.back();
  EXPECT_EQ(trimmedRow(waiting, 23), kReport);
  EXPECT_EQ(trimmedRow(waiting, 24), "");
  EXPECT_EQ(rowText(waiting, 25).substr(0, 31), kWaitLine);

  const Console& after = session.console;
  for (int row = 1; row <= 21; ++row)
    EXPECT_EQ(rowText(after, row), rowText(before, row + 1)) << row;
  EXPECT_EQ(trimmedRow(after, 22), kReport);
  EXPECT_EQ(trimmedRow(after, 23), "");
  EXPECT_EQ(rowText(after, 24), rowText(waiting, 25));
  EXPECT_EQ(trimmedRow(after, 25), "");
}

// Keys typed before the question are not taken as its answer.
TEST(FailureReport, KeysTypedBeforeTheQuestionAreDiscarded) {
  test::ScriptedTerminal terminal({"x"}, true);
  terminal.discardClears = true;
  Session session(terminal, ".");
  session.console = reviewLikeScreen();
  EXPECT_EQ(report(session), ExitReason::InputExhausted);
  EXPECT_EQ(terminal.discards, 1);
}

// The whole program on a console: RETURN at the review, a read-only KV.CNF.
TEST(FailureReport, ReadOnlyFileOnAConsoleReportsUnderTheReviewAndWaits) {
  test::TemporaryDirectory directory;
  test::writeFile(directory.path() / "kv.cnf", "old");
  std::filesystem::permissions(directory.path() / "kv.cnf", std::filesystem::perms::owner_read);
  test::ReviewUser user({"\r"}, true);
  Session session(user, directory.path());
  EXPECT_EQ(runProgram(session), ExitReason::Reported);
  ASSERT_EQ(user.reviewFrames.size(), 1u);
  const std::string prompt = trimmedRow(user.reviewFrames[0], 22);
  EXPECT_EQ(trimmedRow(session.console, 21), prompt);
  EXPECT_EQ(trimmedRow(session.console, 22),
            "Path/File access error in module KV-SETUP at address " +
                std::string(locationOf(WriteStep::Open)));
  EXPECT_EQ(rowText(session.console, 24).substr(0, 31), kWaitLine);
  EXPECT_EQ(user.discards, 1);
  EXPECT_EQ(user.pauses, 1);
  EXPECT_EQ(test::readFile(directory.path() / "kv.cnf"), "old");
}

}  // namespace
}  // namespace kv
