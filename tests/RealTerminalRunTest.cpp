#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/BuiltPrograms.h"
#include "support/RealTerminalChecks.h"
#include "support/ScreenDump.h"
#include "support/TemporaryDirectory.h"
#include "support/TmuxSession.h"

namespace kv {
namespace {

using test::TmuxSession;
using test::VtScreen;

// The typical run: both pages, port 1, keep ATZ, speed 2400, keep the next four,
// decline the four transfer programs, then at the review change the speed to 1200
// and write the file.
const std::vector<std::string> kTypicalRun = {"\r", "\r", "1",  "\r", "\r", "\r", "2",  "\r", "\r",
                                              "\r", "\r", "\r", "\r", "\r", "\r", "\r", "n",  "\r",
                                              "n",  "\r", "n",  "\r", "n",  "C",  "1",  "\r", "\r"};

const std::string kTypicalFile =
    "\"1\"\r\n\"ATZ\"\r\n\"1200\"\r\n\"ATDT\"\r\n\"9999\"\r\n\"45\"\r\n\"10\"\r\n"
    "\" \"\r\n\" \"\r\n\" \"\r\n\" \"\r\n";

void press(TmuxSession& pane, const std::string& key) {
  if (key == "\r")
    pane.pressKeys({"Enter"});
  else
    pane.type(key);
}

void expectShows(const TmuxSession& pane, const Console& model, std::size_t wait) {
  const VtScreen screen =
      pane.waitForScreen([&](const VtScreen& shown) { return test::showsModel(shown, model); });
  ASSERT_EQ(test::differences(screen, model), "") << "wait " << wait << "\n" << pane.capture();
  ASSERT_TRUE(test::showsModel(screen, model)) << "cursor at wait " << wait;
}

// Types the keys one at a time, each only once the pane equals the model at that
// wait; the model after the last key is the screen left when the run is over.
void playAndCompare(TmuxSession& pane, const std::vector<std::string>& keys,
                    const std::vector<Console>& frames) {
  ASSERT_EQ(frames.size(), keys.size() + 1);
  for (std::size_t wait = 0; wait < keys.size(); ++wait) {
    ASSERT_NO_FATAL_FAILURE(expectShows(pane, frames[wait], wait));
    press(pane, keys[wait]);
  }
  expectShows(pane, frames.back(), keys.size());
}

// Runs a program in the pane; its status and what it left land in files when it ends.
std::string recorded(const char* binary = KV_SETUP_BINARY) {
  return test::recordedRun(test::shellQuote(binary));
}

// What the directory holds when the run is over: the record of the run besides KV.CNF.
const std::set<std::string> kRecordAndFile = {"err",       "kv.cnf", "pid",
                                              "shell-err", "status", "stty"};

class RealTerminalRun : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  }
};

class RealTerminalTypicalRun : public RealTerminalRun,
                               public testing::WithParamInterface<test::Binary> {};

TEST_P(RealTerminalTypicalRun, EqualsTheModelAtEveryWaitAndWritesTheFile) {
  test::TemporaryDirectory scratch;
  const std::vector<Console> frames = test::modelFrames(kTypicalRun, scratch.path(), false);
  ASSERT_EQ(test::readFile(scratch.path() / "kv.cnf"), kTypicalFile);

  TmuxSession pane;
  pane.start(recorded(GetParam().path));
  playAndCompare(pane, kTypicalRun, frames);
  EXPECT_EQ(pane.waitForFile("status"), "0\n");
  EXPECT_EQ(test::readFile(pane.directory() / "kv.cnf"), kTypicalFile);
}

INSTANTIATE_TEST_SUITE_P(Binaries, RealTerminalTypicalRun, test::builtPrograms(), test::binaryName);

TEST_F(RealTerminalRun, ReadOnlyFileIsReportedUnderTheReviewAndAwaitsOneKey) {
  const std::string old = "\"old\"\r\n";
  std::vector<std::string> keys = kTypicalRun;
  const std::string answer = "x";  // to "Hit any key to return to system"
  keys.push_back(answer);

  test::TemporaryDirectory scratch;
  test::writeFile(scratch.path() / "kv.cnf", old);
  ::chmod((scratch.path() / "kv.cnf").c_str(), 0444);
  std::vector<Console> frames = test::modelFrames(keys, scratch.path(), true);
  // The report is shown once before its pause and again at its key wait.
  ASSERT_GE(frames.size(), 3u);
  ASSERT_EQ(frames[frames.size() - 3], frames[frames.size() - 2]);
  frames.erase(frames.end() - 3);
  const Console& report = frames[frames.size() - 2];
  EXPECT_EQ(test::rowText(report, 22).substr(19, 43),
            "Press ABCDEFGHIJK to change any one entry. ");
  EXPECT_EQ(test::rowText(report, 23).substr(0, 63),
            "Path/File access error in module KV-SETUP at address 1A2F:0041 ");
  EXPECT_EQ(test::rowText(report, 25).substr(0, 31), "Hit any key to return to system");

  TmuxSession pane;
  test::writeFile(pane.directory() / "kv.cnf", old);
  ::chmod((pane.directory() / "kv.cnf").c_str(), 0444);
  pane.start(recorded());
  keys.pop_back();
  const Console scrolledByTheLastLineEnd = frames.back();
  frames.pop_back();
  playAndCompare(pane, keys, frames);
  // Keys typed during the report's pause are discarded, so answer until it ends.
  std::optional<std::string> status;
  for (int attempt = 0; attempt < 30 && !status; ++attempt) {
    press(pane, answer);
    status = pane.waitForFile("status", std::chrono::seconds(1));
  }
  EXPECT_EQ(status, "1\n");  // the file was not written
  expectShows(pane, scrolledByTheLastLineEnd, keys.size() + 1);
  EXPECT_EQ(test::readFile(pane.directory() / "kv.cnf"), old);
  EXPECT_EQ(test::namesIn(pane.directory()), kRecordAndFile) << "only kv.cnf and the record";
}

// A run at a real terminal with --record: typed values, a transfer named and one left
// empty, two transfers entered again at the review. Its record, read back with
// --answers in another directory, writes the same bytes.
TEST_F(RealTerminalRun, RecordReadBackWritesTheSameBytes) {
  const std::vector<std::string> keys = {
      "\r", "\r", "2",  "\r", "at&f v1", "\r", "\r", "3",     "\r", "\r",     "\r", "1234", "\r",
      "\r", "\r", "\r", "25", "\r",      "\r", "y",  "DSZ u", "\r", "\r",     "y",  " ",    "\r",
      "\r", "n",  "\r", "n",  "H",       "n",  "\r", "K",     "y",  "Puma r", "\r", "\r"};
  const std::string file =
      "\"2\"\r\n\"AT&F V1\"\r\n\"300\"\r\n\"ATDT\"\r\n\"1234\"\r\n\"45\"\r\n\"25\"\r\n"
      "\" \"\r\n\"\"\r\n\" \"\r\n\"Puma r\"\r\n";
  TmuxSession pane;
  pane.start(test::recordedRun(test::shellQuote(KV_SETUP_BINARY) + " --record rec.txt"));
  for (const std::string& key : keys) press(pane, key);
  EXPECT_EQ(pane.waitForFile("status"), "0\n") << pane.capture();
  EXPECT_EQ(test::readFile(pane.directory() / "kv.cnf"), file);
  ASSERT_TRUE(std::filesystem::exists(pane.directory() / "rec.txt"));

  const test::TemporaryDirectory elsewhere;
  const std::string command = "cd " + test::shellQuote(elsewhere.path().string()) + " && " +
                              test::shellQuote(KV_SETUP_BINARY) + " --answers " +
                              test::shellQuote((pane.directory() / "rec.txt").string());
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(test::readFile(elsewhere.path() / "kv.cnf"), file);
}

// Ctrl+C at the report's "Hit any key" gives the terminal's modes back but leaves the
// report, the only record of the failure, on the screen; the status is the interrupt's.
TEST_F(RealTerminalRun, InterruptAtTheReportLeavesItOnTheScreen) {
  TmuxSession pane;
  // Read-only under another case, so that "kv.cnf" itself never exists.
  const std::filesystem::path file = pane.directory() / "KV.CNF";
  test::writeFile(file, "\"old\"\r\n");
  ::chmod(file.c_str(), 0444);
  pane.start(test::recordedRun(test::shellQuote(KV_SETUP_BINARY)));
  for (const std::string& key : kTypicalRun) press(pane, key);
  const std::string report = "Path/File access error in module KV-SETUP at address 1A2F:0041";
  const auto showsReport = [&](const VtScreen& screen) {
    std::string text;
    for (int row = 1; row <= screen.rows(); ++row) text += test::shownRow(screen, row) + "\n";
    return text.find(report) != std::string::npos &&
           text.find("Hit any key to return to system") != std::string::npos;
  };
  ASSERT_TRUE(showsReport(pane.waitForScreen(showsReport))) << pane.capture();
  pane.pressKeys({"C-c"});
  const auto record = test::waitForRecord(pane);
  ASSERT_TRUE(record) << pane.capture();
  EXPECT_EQ(record->status, "130\n");
  test::expectTerminalGivenBack(pane, *record);
  EXPECT_TRUE(showsReport(pane.screen())) << pane.capture();
  EXPECT_EQ(test::readFile(file), "\"old\"\r\n");
}

}  // namespace
}  // namespace kv
