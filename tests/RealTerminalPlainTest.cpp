#include <gtest/gtest.h>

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
  EXPECT_NE(capture.find("Press ABCDEFGHIJK to change any one entry."), std::string::npos);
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
