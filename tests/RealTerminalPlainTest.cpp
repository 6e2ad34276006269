#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/RealTerminalChecks.h"
#include "support/TemporaryDirectory.h"
#include "support/TmuxSession.h"

namespace kv {
namespace {

using test::TmuxSession;
using test::VtScreen;

// The README's answers: port 2, speed 2400, the rest kept, no transfer programs.
const std::vector<std::string> kAnswers = {"", "", "2", "", "",  "", "2", "", "",  "", "",  "",
                                           "", "", "",  "", "n", "", "n", "", "n", "", "n", ""};
const std::string kWritten =
    "\"2\"\r\n\"ATZ\"\r\n\"2400\"\r\n\"ATDT\"\r\n\"9999\"\r\n\"45\"\r\n\"10\"\r\n"
    "\" \"\r\n\" \"\r\n\" \"\r\n\" \"\r\n";

bool showsText(const VtScreen& screen, const std::string& text) {
  for (int row = 1; row <= screen.rows(); ++row)
    if (test::shownRow(screen, row).find(text) != std::string::npos) return true;
  return false;
}

const std::string kFirstQuestion = "Press RETURN to continue or ESCAPE to end.";

// The pane once it shows text: the program is in its line modes by then.
VtScreen waitForText(const TmuxSession& pane, const std::string& text) {
  return pane.waitForScreen([&](const VtScreen& screen) { return showsText(screen, text); });
}

void typeLine(TmuxSession& pane, const std::string& line) {
  if (!line.empty()) pane.type(line);
  pane.pressKeys({"Enter"});
}

class RealTerminalPlain : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  }
  // A terminal that cannot place the cursor, as an editor's shell buffer says it is.
  const std::string program = "env TERM=dumb " + test::shellQuote(KV_SETUP_BINARY);
};

// TERM=dumb runs plain mode to a written file: plain lines only, no escape sequence
// (a capture with -e would show any colour), and the terminal's modes given back.
TEST_F(RealTerminalPlain, DumbTerminalRunsPlainModeToAWrittenFile) {
  TmuxSession pane;
  pane.start(test::recordedRun(program));
  const VtScreen first = waitForText(pane, kFirstQuestion);
  EXPECT_TRUE(test::shownRow(first, 1).starts_with("Kestrovane Configuration Utility"))
      << pane.capture();
  for (const std::string& line : kAnswers) typeLine(pane, line);
  const auto record = test::waitForRecord(pane);
  ASSERT_TRUE(record) << pane.capture();
  EXPECT_EQ(record->status, "0\n");
  EXPECT_EQ(record->err, "");
  EXPECT_EQ(test::readFile(pane.directory() / "kv.cnf"), kWritten);
  for (const char* mode : {"icanon", "echo", "isig", "icrnl", "opost"})
    EXPECT_TRUE(test::hasMode(record->stty, mode)) << mode << "\n" << record->stty;
  const std::string capture = pane.capture();
  EXPECT_EQ(capture.find('\x1b'), std::string::npos) << capture;
  EXPECT_NE(capture.find("Press A-to-K to change any one entry."), std::string::npos);
}

// A terminal left raw by another program still gets its line editing for the run:
// without it no line would ever end.
TEST_F(RealTerminalPlain, LineEditingEvenWhereTheTerminalWasLeftRaw) {
  TmuxSession pane;
  pane.start(test::recordedRun(program, "stty raw -echo; "));
  waitForText(pane, kFirstQuestion);
  for (const std::string& line : kAnswers) typeLine(pane, line);
  const auto record = test::waitForRecord(pane);
  ASSERT_TRUE(record) << pane.capture();
  EXPECT_EQ(record->status, "0\n");
  EXPECT_EQ(test::readFile(pane.directory() / "kv.cnf"), kWritten);
  EXPECT_FALSE(test::hasMode(record->stty, "icanon")) << "the raw modes were not given back";
}

std::size_t countOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// Ctrl+Z at a question gives the terminal back to the shell; after fg the question is
// asked again, so a listener knows what is awaited, and the run goes on to the end.
TEST_F(RealTerminalPlain, AfterCtrlZAndFgTheQuestionIsAskedAgain) {
  if (std::system("bash -c true 2>/dev/null") != 0) GTEST_SKIP() << "bash is not installed";
  TmuxSession pane;
  // A shell with job control, as the user's: it reports the stop, then waits for a
  // line before it brings the program back with fg.
  pane.start("bash --norc -c " +
             test::shellQuote("set -m; " + program +
                              " 2>err; echo $? >stopped-status; read line; fg; "
                              "echo $? >status.part; stty -a >stty.part; mv stty.part stty; "
                              "mv status.part status; exec sleep 600"));
  const std::string question = "Select COM1 or COM2 by pressing 1 or 2:";
  waitForText(pane, kFirstQuestion);
  typeLine(pane, kAnswers[0]);
  waitForText(pane, "Distributed");
  typeLine(pane, kAnswers[1]);
  waitForText(pane, question);

  pane.pressKeys({"C-z"});
  EXPECT_EQ(pane.waitForFile("stopped-status"), "148\n") << pane.capture();  // SIGTSTP
  pane.pressKeys({"Enter"});  // the shell's read, then fg
  pane.waitForScreen([&](const VtScreen&) { return countOf(pane.capture(), question) == 2; });
  ASSERT_EQ(countOf(pane.capture(), question), 2u) << pane.capture();
  // The question is asked on a line of its own, below what the shell said.
  const std::string capture = pane.capture();
  EXPECT_LT(capture.rfind('\n', capture.rfind(question)), capture.rfind(question)) << capture;

  for (std::size_t answer = 2; answer < kAnswers.size(); ++answer) typeLine(pane, kAnswers[answer]);
  const auto record = test::waitForRecord(pane);
  ASSERT_TRUE(record) << pane.capture();
  EXPECT_EQ(record->status, "0\n");
  EXPECT_EQ(record->err, "");
  EXPECT_EQ(test::readFile(pane.directory() / "kv.cnf"), kWritten);
}

TEST_F(RealTerminalPlain, InterruptAtAQuestionEndsWritingNothing) {
  TmuxSession pane;
  pane.start(test::recordedRun(program));
  waitForText(pane, kFirstQuestion);
  typeLine(pane, "");
  waitForText(pane, "Distributed");
  pane.pressKeys({"C-c"});
  const auto record = test::waitForRecord(pane);
  ASSERT_TRUE(record) << pane.capture();
  EXPECT_EQ(record->status, "130\n");
  test::expectTerminalGivenBack(pane, *record);
}

}  // namespace
}  // namespace kv
