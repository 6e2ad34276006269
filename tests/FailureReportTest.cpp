#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/Driver.h"
#include "flow/FailureReport.h"
#include "flow/writer/ConfigFileWriter.h"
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

// A terminal that notes every key its waits hand out.
class KeyWatcher : public test::ScriptedTerminal {
 public:
  using ScriptedTerminal::ScriptedTerminal;
  Key waitKey() override {
    Key key = ScriptedTerminal::waitKey();
    taken.push_back(key);
    return key;
  }
  std::vector<Key> taken;
};

// Keys typed before the question are not taken as its answer; the run still ends as
// reported when no other key comes.
TEST(FailureReport, KeysTypedBeforeTheQuestionAreDiscarded) {
  KeyWatcher terminal({"x"}, true);
  terminal.discardClears = true;
  Session session(terminal, ".");
  session.console = reviewLikeScreen();
  EXPECT_EQ(report(session), ExitReason::Reported);
  EXPECT_EQ(terminal.discards, 1);
  EXPECT_TRUE(terminal.taken.empty());
}

// A user at the report's key wait, where an interrupt arrives instead of a key.
class InterruptedAtTheReport : public test::ReviewUser {
 public:
  using ReviewUser::ReviewUser;
  Key waitKey() override {
    const Console& screen = frames.back();
    if (rowText(screen, screen.cursorRow()).starts_with(kWaitLine))
      throw ProgramExit{ExitReason::Interrupted};
    return ReviewUser::waitKey();
  }
};

// An interrupt there ends the run as reported: the report is the only record of the
// failure, so the screen is not cleared.
TEST(FailureReport, InterruptAtTheKeyWaitLeavesTheReport) {
  test::TemporaryDirectory directory;
  test::writeFile(directory.path() / "kv.cnf", "old");
  std::filesystem::permissions(directory.path() / "kv.cnf", std::filesystem::perms::owner_read);
  InterruptedAtTheReport user({"\r"}, true);
  Session session(user, directory.path());
  EXPECT_EQ(runProgram(session), ExitReason::Reported);
  EXPECT_EQ(trimmedRow(session.console, 22),
            "Path/File access error in module KV-SETUP at address 1A2F:0041");
  EXPECT_EQ(rowText(session.console, 24).substr(0, 31), kWaitLine);
  EXPECT_EQ(rowText(session.console, 1), rowText(user.reviewFrames[0], 2));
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
