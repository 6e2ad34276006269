/*
 * Drives the built setup program inside a real tmux pane and compares what the pane shows with
 * screens computed by the in-process model. Each test starts the program through recordedRun and
 * waits for the title. It then types keys, resizes the pane or interrupts the program. Finally it
 * reads the run record, with the exit status and the terminal modes, to confirm the terminal was
 * given back. The fixture skips every test when tmux is missing, and showsTooSmallNotice is the
 * predicate both resize checks wait on.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "flow/Driver.h"
#include "support/RealTerminalChecks.h"
#include "support/ScriptedTerminal.h"
#include "support/TemporaryDirectory.h"
#include "support/TmuxSession.h"
#include "terminal/ScreenPlacement.h"

namespace kv {
namespace {

using test::TmuxSession;
using test::VtScreen;

class RealTerminalWindow : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  }
  // Quoted once here so every test can pass it straight to recordedRun.
  const std::string program = test::shellQuote(KV_SETUP_BINARY);
};

// True only when the middle row carries the notice centred and every other row is entirely blank.
// The middle row is (rows + 1) / 2, so row 10 of 20 and row 13 of 25.
bool showsTooSmallNotice(const VtScreen& screen) {
  const std::string middle = test::shownRow(screen, (screen.rows() + 1) / 2);
  const std::size_t at = middle.find(kTooSmallNotice);
  if (at == std::string::npos) return false;
  // Centred, and the only thing on the screen.
  const std::size_t after = middle.size() - at - kTooSmallNotice.size();
  if (at != after && at + 1 != after) return false;
  for (int row = 1; row <= screen.rows(); ++row)
    if (row != (screen.rows() + 1) / 2 &&
        test::shownRow(screen, row) != std::string(static_cast<std::size_t>(screen.columns()), ' '))
      return false;
  return true;
}

// Too small: one line and a wait, with the keys typed meanwhile kept; larger: the
// screen at the top left and the rest blank; back to 80x25: exactly the model.
TEST_F(RealTerminalWindow, ResizeTo70x20AndBackKeepsTheKeysAndTheScreen) {
  TmuxSession pane;
  pane.start(test::recordedRun(program));
  // Waiting for the title first means the program has taken the terminal before any key is sent.
  ASSERT_TRUE(test::showsTitle(pane.waitForScreen(test::showsTitle))) << pane.capture();
  pane.pressKeys({"Enter", "Enter", "1", "Enter"});
  // The expected screen comes from replaying the same keys into the model, with Enter given as a
  // carriage return.
  const Console field = test::modelAfter({"\r", "\r", "1", "\r"});
  ASSERT_TRUE(test::showsModel(
      pane.waitForScreen([&](const VtScreen& shown) { return test::showsModel(shown, field); }),
      field))
      << pane.capture();

  pane.resize(70, 20);
  ASSERT_TRUE(showsTooSmallNotice(pane.waitForScreen(showsTooSmallNotice))) << pane.capture();
  // Typed while only the notice shows. The next model includes Q and R, so these keys must be kept
  // and acted on once the window is large enough.
  pane.type("QR");
  pane.resize(100, 30);
  const Console typed = test::modelAfter({"\r", "\r", "1", "\r", "Q", "R"});
  const VtScreen larger =
      pane.waitForScreen([&](const VtScreen& shown) { return test::showsModel(shown, typed); });
  EXPECT_EQ(test::differences(larger, typed), "") << pane.capture();
  // Every cell outside the 80x25 area must be a blank on palette background 0.
  for (int row = 1; row <= 30; ++row)
    for (int column = 1; column <= 100; ++column) {
      if (row <= kScreenRows && column <= kScreenColumns) continue;
      ASSERT_EQ(larger.cell(row, column).code, ' ') << row << "," << column;
      ASSERT_EQ(test::paletteCell(larger.cell(row, column)).background, 0);
    }

  // Back at exactly the model's size, both the cells and the cursor must match again.
  pane.resize(kScreenColumns, kScreenRows);
  const VtScreen back =
      pane.waitForScreen([&](const VtScreen& shown) { return test::showsModel(shown, typed); });
  EXPECT_EQ(test::differences(back, typed), "") << pane.capture();
  EXPECT_TRUE(test::showsModel(back, typed)) << "cursor";

  // Enter then Escape leaves the program. The status is compared with the trailing newline it was
  // recorded with.
  pane.pressKeys({"Enter", "Escape"});
  const auto record = test::waitForRecord(pane);
  ASSERT_TRUE(record) << pane.capture();
  EXPECT_EQ(record->status, "0\n");
  test::expectTerminalGivenBack(pane, *record);
}

// An interrupt while the window is too small leaves the screen every way out leaves,
// empty, and not the notice asking for a larger window.
TEST_F(RealTerminalWindow, InterruptWhileTooSmallLeavesTheScreenEmpty) {
  TmuxSession pane;
  pane.start(test::recordedRun(program));
  ASSERT_TRUE(test::showsTitle(pane.waitForScreen(test::showsTitle))) << pane.capture();
  pane.resize(70, 20);
  ASSERT_TRUE(showsTooSmallNotice(pane.waitForScreen(showsTooSmallNotice))) << pane.capture();
  pane.pressKeys({"C-c"});
  const auto record = test::waitForRecord(pane);
  ASSERT_TRUE(record) << pane.capture();
  // 130 is the shell status of a process ended by SIGINT (128 + 2).
  EXPECT_EQ(record->status, "130\n");
  test::expectTerminalGivenBack(pane, *record);
  EXPECT_TRUE(test::isEmpty(pane.screen())) << pane.capture();
}

// The common default window: the program runs on 24 rows, without the notice bar,
// and moves the screen up a row when the failure report reaches row 25.
TEST_F(RealTerminalWindow, TwentyFourRowsShowTheFailureReportOnRow25) {
  // The same keys go to the model and to the pane. The pane holds back the last Enter until the
  // review has been checked.
  const std::vector<std::string> keys = {"\r", "\r", "1",  "\r", "\r", "\r", "2",  "\r",
                                         "\r", "\r", "\r", "\r", "\r", "\r", "\r", "\r",
                                         "n",  "\r", "n",  "\r", "n",  "\r", "n",  "\r"};
  // The model run comes first, to get the frames the real terminal must show.
  test::ScriptedTerminal model({}, true);
  for (const std::string& key : keys) model.type(key);
  model.type("x");  // to "Hit any key to return to system"
  const test::TemporaryDirectory scratch;
  // The read-only kv.cnf makes the write fail, so the run ends in the failure report rather than a
  // clean exit.
  test::writeFile(scratch.path() / "kv.cnf", "\"old\"\r\n");
  ::chmod((scratch.path() / "kv.cnf").c_str(), 0444);
  Session session(model, scratch.path());
  ASSERT_EQ(runProgram(session), ExitReason::Reported);
  // The assertions below pin down the two frames. The report leaves the cursor on row 25 and the
  // review keeps it above, which is what makes a 24-row terminal shift.
  const Console& review = model.frames[model.frames.size() - 3];
  const Console& report = model.frames.back();
  ASSERT_EQ(report.visibleRow(), kScreenRows);
  ASSERT_LT(review.visibleRow(), kScreenRows);

  TmuxSession pane(kScreenColumns, kFewestRows);
  // The pane gets the same read-only file in its own directory, so the real run fails the same
  // way.
  test::writeFile(pane.directory() / "kv.cnf", "\"old\"\r\n");
  ::chmod((pane.directory() / "kv.cnf").c_str(), 0444);
  pane.start(test::recordedRun(program));
  ASSERT_TRUE(test::showsTitle(pane.waitForScreen(test::showsTitle))) << pane.capture();
  std::vector<std::string> names;
  for (const std::string& key : keys) names.push_back(key == "\r" ? "Enter" : key);
  // Dropping the final Enter stops the pane at the review, so that frame can be compared before
  // the report replaces it.
  names.pop_back();
  pane.pressKeys(names);
  const VtScreen atReview =
      pane.waitForScreen([&](const VtScreen& screen) { return test::showsModel(screen, review); });
  EXPECT_EQ(test::differences(atReview, review), "") << pane.capture();

  pane.pressKeys({"Enter"});
  // The drawing starts at model row 2: with the cursor on row 25, a 24-row terminal shows rows 2
  // to 25.
  const test::Drawing lower{GlyphSet::Utf8, ColourMode::Colour, 2};
  const VtScreen shown = pane.waitForScreen(
      [&](const VtScreen& screen) { return test::showsModel(screen, report, lower); });
  EXPECT_EQ(test::differences(shown, report, lower), "") << pane.capture();
  EXPECT_TRUE(test::showsModel(shown, report, lower)) << "cursor";

  std::optional<test::RunRecord> record;
  // Up to 30 tries, each typing x and then waiting one second for the status file.
  for (int attempt = 0; attempt < 30 && !record; ++attempt) {
    pane.type("x");  // keys during the report's pause are dropped: answer until it ends
    if (pane.waitForFile("status", std::chrono::seconds(1))) record = test::waitForRecord(pane);
  }
  ASSERT_TRUE(record) << pane.capture();
  EXPECT_EQ(record->status, "1\n");  // the file was not written
  EXPECT_EQ(test::readFile(pane.directory() / "kv.cnf"), "\"old\"\r\n");
  // Each of these modes must be back on in the recorded stty output.
  for (const char* mode : {"icanon", "echo", "isig", "icrnl", "opost"})
    EXPECT_TRUE(test::hasMode(record->stty, mode)) << mode;
  EXPECT_TRUE(pane.screen().cursorVisible());
}

}  // namespace
}  // namespace kv
