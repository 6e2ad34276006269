#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "console/CodePage437.h"
#include "flow/Driver.h"
#include "support/ScreenDump.h"
#include "support/ScriptedTerminal.h"
#include "support/TmuxSession.h"

namespace kv {
namespace {

using test::TmuxSession;
using test::VtScreen;

const std::string kTitle = "Kestrovane Configuration Utility";

std::string shownRow(const VtScreen& screen, int row) {
  std::string text;
  for (int column = 1; column <= screen.columns(); ++column)
    text += glyphFor(screen.cell(row, column).code, GlyphSet::Utf8);
  return text;
}

bool showsBars(const VtScreen& screen) {
  return shownRow(screen, 1).find(kTitle) != std::string::npos &&
         shownRow(screen, kScreenRows).rfind("\u255E", 0) == 0;
}

bool isEmpty(const VtScreen& screen) {
  for (int row = 1; row <= screen.rows(); ++row)
    for (int column = 1; column <= screen.columns(); ++column) {
      const Cell cell = test::paletteCell(screen.cell(row, column));
      if (cell.code != ' ' || cell.background != 0) return false;
    }
  return true;
}

// The model screen at the program's first wait for a key, from an in-process run.
Console modelAtFirstWait() {
  test::ScriptedTerminal terminal;
  Session session(terminal, std::filesystem::path(testing::TempDir()));
  runProgram(session);
  return terminal.frames.back();
}

// Whether stty -a lists the mode as set (and not as "-mode").
bool hasMode(const std::string& stty, const std::string& mode) {
  std::istringstream words(stty);
  std::string word;
  while (words >> word)
    if (word == mode || word == mode + ";") return true;
  return false;
}

// Runs command from a shell in the pane, then records its exit status and the
// terminal's modes in files; the shell survives an interrupt so it can record them.
std::string recorded(const std::string& command) {
  return "trap true INT; " + command +
         " 2>err; echo $? >status.part; stty -a >stty.part; mv stty.part stty; "
         "mv status.part status; exec sleep 600";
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
enum class LeftOnScreen { Empty, FirstWait, Anything };

struct WayOut {
  const char* name;
  std::string input;  // a pipe into the program, or empty to type in the pane
  std::string key;    // pressed once the bars show; empty for none
  std::string status;
  LeftOnScreen screen;
};

void PrintTo(const WayOut& way, std::ostream* out) {
  *out << way.name;
}

class RealTerminalWayOut : public RealTerminal, public testing::WithParamInterface<WayOut> {};

TEST_P(RealTerminalWayOut, LeavesTheTerminalInItsUsualModes) {
  const WayOut& way = GetParam();
  TmuxSession pane;
  pane.start(recorded(way.input + program));
  if (!way.key.empty()) {
    ASSERT_TRUE(showsBars(pane.waitForScreen(showsBars))) << pane.capture();
    pane.pressKeys({way.key});
  }
  const auto stty = pane.waitForFile("stty");
  ASSERT_TRUE(stty) << pane.capture();
  EXPECT_EQ(pane.waitForFile("status"), way.status + "\n");
  EXPECT_EQ(pane.waitForFile("err"), "");
  for (const char* mode : {"icanon", "echo", "isig", "icrnl", "opost"})
    EXPECT_TRUE(hasMode(*stty, mode)) << mode << " is off:\n" << *stty;

  const VtScreen screen = pane.screen();
  if (way.screen == LeftOnScreen::Empty) {
    EXPECT_TRUE(isEmpty(screen)) << pane.capture();
  } else if (way.screen == LeftOnScreen::FirstWait) {
    EXPECT_EQ(test::differences(screen, modelAtFirstWait()), "") << pane.capture();
  }
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_FALSE(std::filesystem::exists(pane.directory() / "kv.cnf"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RealTerminalWayOut,
    testing::Values(WayOut{"EscapeAtFirstPrompt", "", "Escape", "0", LeftOnScreen::Empty},
                    WayOut{"Interrupt", "", "C-c", "130", LeftOnScreen::Anything},
                    WayOut{"ScriptedEscape", "printf '\\033' | ", "", "0", LeftOnScreen::Empty},
                    WayOut{"ScriptedInputRunsOut", "printf '' | ", "", "0",
                           LeftOnScreen::FirstWait}),
    [](const testing::TestParamInfo<WayOut>& info) { return info.param.name; });

TEST_F(RealTerminal, TooSmallTerminalIsRefusedInOneLine) {
  TmuxSession pane(60, 20);
  pane.start(recorded(program));
  const auto status = pane.waitForFile("status");
  ASSERT_TRUE(status) << pane.capture();
  EXPECT_EQ(*status, "1\n");
  EXPECT_EQ(pane.waitForFile("err"),
            "kv-setup needs a terminal of at least 80 columns and 24 rows; this one has 60 "
            "columns and 20 rows\n");
  EXPECT_TRUE(isEmpty(pane.screen())) << pane.capture();
}

}  // namespace
}  // namespace kv
