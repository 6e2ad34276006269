#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "flow/Driver.h"
#include "support/RealTerminalChecks.h"
#include "support/ScreenDump.h"
#include "support/ScriptedTerminal.h"
#include "support/TmuxSession.h"
#include "terminal/CodePage437.h"

namespace kv {
namespace {

using test::TmuxSession;
using test::VtScreen;

using test::isEmpty;
using test::shownRow;

bool showsBars(const VtScreen& screen) {
  return test::showsTitle(screen) && shownRow(screen, kScreenRows).rfind("\u255E", 0) == 0;
}

// The model screen at the program's first wait for a key, from an in-process run.
Console modelAtFirstWait() {
  test::ScriptedTerminal terminal;
  Session session(terminal, std::filesystem::path(testing::TempDir()));
  runProgram(session);
  return terminal.frames.back();
}

class RealTerminal : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  }
  const std::string program = test::shellQuote(KV_SETUP_BINARY);
};

TEST_F(RealTerminal, StartShowsBothBarsInYellowOnBlue) {
  TmuxSession pane;
  pane.start(program);
  const VtScreen screen = pane.waitForScreen(showsBars);
  ASSERT_TRUE(showsBars(screen)) << pane.capture();
  EXPECT_EQ(shownRow(screen, 1), test::rowText(modelAtFirstWait(), 1));
  for (const int row : {1, kScreenRows}) {
    EXPECT_EQ(screen.cell(row, 1).code, 198);
    EXPECT_EQ(screen.cell(row, kScreenColumns).code, 181);
    // The terminal's own numbers, not the table's: yellow is 93, blue 44.
    for (int column = 1; column <= kScreenColumns; ++column)
      ASSERT_EQ(screen.cell(row, column).pen, (Pen{93, 44}))
          << "row " << row << " column " << column;
  }
}

TEST_F(RealTerminal, PaneEqualsTheModelAtTheFirstWait) {
  const Console model = modelAtFirstWait();
  TmuxSession pane;
  pane.start(program);
  const VtScreen screen = pane.waitForScreen([&](const VtScreen& shown) {
    return test::differences(shown, model).empty() && shown.cursorRow() == model.visibleRow() &&
           shown.cursorColumn() == model.visibleColumn();
  });
  EXPECT_EQ(test::differences(screen, model), "") << pane.capture();
  EXPECT_EQ(screen.cursorRow(), model.visibleRow());
  EXPECT_EQ(screen.cursorColumn(), model.visibleColumn());
  EXPECT_EQ(screen.cursorVisible(), model.cursorVisible());
}

// How a run ends, and what it must leave: its status, the screen, and a terminal in
// its usual modes.
enum class LeftOnScreen { Empty, FirstWait, Text };

struct WayOut {
  const char* name;
  std::string arguments;          // after the program's name
  std::string input;              // a pipe into the program, or empty to type in the pane
  std::vector<std::string> keys;  // pressed once the bars show; none when empty
  std::string waitFor;            // a text to wait for after the keys, when not empty
  std::string lastKey;            // pressed then, when not empty
  int signal;                     // then sent to the program, when not 0
  std::string status;
  LeftOnScreen screen;
  std::string text;  // the pane shows it (Text), or standard error begins with it
};

void PrintTo(const WayOut& way, std::ostream* out) {
  *out << way.name;
}

std::string paneText(const VtScreen& screen) {
  std::string text;
  for (int row = 1; row <= screen.rows(); ++row) text += shownRow(screen, row) + "\n";
  return text;
}

class RealTerminalWayOut : public RealTerminal, public testing::WithParamInterface<WayOut> {};

TEST_P(RealTerminalWayOut, LeavesTheTerminalInItsUsualModes) {
  const WayOut& way = GetParam();
  TmuxSession pane;
  pane.start(test::recordedRun(program + way.arguments, way.input));
  if (!way.keys.empty()) {
    ASSERT_TRUE(showsBars(pane.waitForScreen(showsBars))) << pane.capture();
    pane.pressKeys(way.keys);
  }
  if (!way.waitFor.empty()) {
    const auto shows = [&](const VtScreen& screen) {
      return paneText(screen).find(way.waitFor) != std::string::npos;
    };
    ASSERT_TRUE(shows(pane.waitForScreen(shows))) << pane.capture();
  }
  if (!way.lastKey.empty()) pane.pressKeys({way.lastKey});
  if (way.signal != 0) {
    const auto pid = test::waitForPid(pane);
    ASSERT_TRUE(pid);
    ASSERT_EQ(::kill(*pid, way.signal), 0);
  }
  const auto record = test::waitForRecord(pane);
  ASSERT_TRUE(record) << pane.capture();
  EXPECT_EQ(record->status, way.status + "\n");
  test::expectTerminalGivenBack(pane, *record);

  const VtScreen screen = pane.screen();
  if (way.screen == LeftOnScreen::Empty) {
    EXPECT_TRUE(isEmpty(screen)) << pane.capture();
  } else if (way.screen == LeftOnScreen::FirstWait) {
    EXPECT_EQ(test::differences(screen, modelAtFirstWait()), "") << pane.capture();
  } else {
    EXPECT_NE(paneText(screen).find(way.text), std::string::npos) << pane.capture();
  }
  if (way.screen == LeftOnScreen::Text || way.text.empty())
    EXPECT_EQ(record->err, "");
  else
    EXPECT_EQ(record->err.substr(0, way.text.size()), way.text);
}

const std::vector<std::string> kToTheFirstField = {"Enter", "Enter", "1", "Enter"};
const std::string kFirstField = "Initialization string: ATZ";

INSTANTIATE_TEST_SUITE_P(
    Cases, RealTerminalWayOut,
    testing::Values(
        WayOut{"EscapeAtFirstPrompt", "", "", {"Escape"}, "", "", 0, "0", LeftOnScreen::Empty, ""},
        WayOut{"InterruptAtAField", "", "", kToTheFirstField, kFirstField, "C-c", 0, "130",
               LeftOnScreen::Empty, ""},
        WayOut{"TerminateAtAField", "", "", kToTheFirstField, kFirstField, "", SIGTERM, "143",
               LeftOnScreen::Empty, ""},
        WayOut{
            "ScriptedEscape", "", "printf '\\033' | ", {}, "", "", 0, "0", LeftOnScreen::Empty, ""},
        WayOut{"ScriptedInputRunsOut",
               "",
               "printf '' | ",
               {},
               "",
               "",
               0,
               "0",
               LeftOnScreen::FirstWait,
               ""},
        WayOut{"Help",
               " --help",
               "",
               {},
               "",
               "",
               0,
               "0",
               LeftOnScreen::Text,
               "-h, --help       show this help and exit"},
        WayOut{"Version",
               " --version",
               "",
               {},
               "",
               "",
               0,
               "0",
               LeftOnScreen::Text,
               "kv-setup " KV_VERSION},
        // The keyboard would go raw with nothing drawn: refused before it does.
        WayOut{"ScreenToAFile",
               " >screen.txt",
               "",
               {},
               "",
               "",
               0,
               "1",
               LeftOnScreen::Empty,
               "kv-setup needs its screen on the terminal it reads its keys from; standard "
               "output is not a terminal\n"},
        WayOut{"BadArgument",
               " --colour",
               "",
               {},
               "",
               "",
               0,
               "2",
               LeftOnScreen::Empty,
               "kv-setup: unrecognised argument: '--colour'\nUsage: kv-setup"}),
    [](const testing::TestParamInfo<WayOut>& info) { return info.param.name; });

using test::modelAfter;
using test::showsModel;

// Ctrl+Z gives the terminal back to the shell and stops; fg takes it again, draws the
// whole screen from the model and the run goes on where it was.
TEST_F(RealTerminal, SuspendGivesTheTerminalBackAndFgRedrawsEverything) {
  if (std::system("bash -c true 2>/dev/null") != 0) GTEST_SKIP() << "bash is not installed";
  TmuxSession pane;
  // A shell with job control, as the user's: it reports the stop, then waits for a
  // line before it brings the program back with fg.
  pane.start(
      "bash --norc -c " +
      test::shellQuote(
          "set -m; " + program +
          " 2>err; echo $? >stopped-status; "
          "stty -a >stopped.part; mv stopped.part stopped-stty; read line; fg; "
          "echo $? >status.part; stty -a >stty.part; mv stty.part stty; mv status.part status; "
          "exec sleep 600"));
  ASSERT_TRUE(showsBars(pane.waitForScreen(showsBars))) << pane.capture();
  pane.pressKeys({"Enter", "Enter", "1", "Enter", "x", "y"});
  const Console typed = modelAfter({"\r", "\r", "1", "\r", "x", "y"});
  ASSERT_TRUE(showsModel(
      pane.waitForScreen([&](const VtScreen& shown) { return showsModel(shown, typed); }), typed))
      << pane.capture();

  pane.pressKeys({"C-z"});
  const auto stopped = pane.waitForFile("stopped-stty");
  ASSERT_TRUE(stopped) << pane.capture();
  EXPECT_EQ(pane.waitForFile("stopped-status"), "148\n");  // stopped by SIGTSTP
  for (const char* mode : {"icanon", "echo", "isig", "icrnl", "opost"})
    EXPECT_TRUE(test::hasMode(*stopped, mode)) << mode << " is off while stopped";
  EXPECT_TRUE(pane.screen().cursorVisible());

  pane.pressKeys({"Enter"});  // the shell's read, then fg
  const VtScreen back =
      pane.waitForScreen([&](const VtScreen& shown) { return showsModel(shown, typed); });
  EXPECT_EQ(test::differences(back, typed), "") << pane.capture();
  EXPECT_TRUE(showsModel(back, typed)) << "cursor after fg";

  pane.pressKeys({"z", "Enter", "Escape"});
  const auto record = test::waitForRecord(pane);
  ASSERT_TRUE(record) << pane.capture();
  EXPECT_EQ(record->status, "0\n");
  EXPECT_EQ(record->err, "");
  test::expectTerminalGivenBack(pane, *record);
  EXPECT_TRUE(isEmpty(pane.screen())) << pane.capture();
}

TEST_F(RealTerminal, TooSmallTerminalIsRefusedInOneLine) {
  TmuxSession pane(60, 20);
  pane.start(test::recordedRun(program));
  const auto record = test::waitForRecord(pane);
  ASSERT_TRUE(record) << pane.capture();
  EXPECT_EQ(record->status, "1\n");
  EXPECT_EQ(record->err,
            "kv-setup needs a terminal of at least 80 columns and 24 rows; this one has 60 "
            "columns and 20 rows\n");
  EXPECT_TRUE(isEmpty(pane.screen())) << pane.capture();
  test::expectTerminalGivenBack(pane, *record);
}

}  // namespace
}  // namespace kv
