#include <gtest/gtest.h>

#include <cstdlib>

#include "support/RealTerminalChecks.h"
#include "support/TemporaryDirectory.h"
#include "support/TmuxSession.h"

namespace kv {
namespace {

using test::TmuxSession;
using test::VtScreen;

// What the user's environment asks of the screen, and how it is then drawn.
struct Look {
  const char* name;
  std::string environment;
  test::Drawing drawing;
  std::string_view titleBarStart;
};

void PrintTo(const Look& look, std::ostream* out) {
  *out << look.name;
}

class RealTerminalLook : public testing::TestWithParam<Look> {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  }
  const std::string program = test::shellQuote(KV_SETUP_BINARY);
};

TEST_P(RealTerminalLook, PaneEqualsTheModelAsDrawnThere) {
  const Look& look = GetParam();
  const Console model = test::modelAfter({});
  TmuxSession pane;
  pane.start(test::recordedRun("env " + look.environment + " " + program));
  const auto drawn = [&](const VtScreen& shown) {
    return test::showsModel(shown, model, look.drawing);
  };
  const VtScreen screen = pane.waitForScreen(drawn);
  EXPECT_EQ(test::differences(screen, model, look.drawing), "") << pane.capture();
  EXPECT_TRUE(drawn(screen)) << "cursor";
  EXPECT_EQ(test::shownRow(screen, 1).substr(0, look.titleBarStart.size()), look.titleBarStart);

  pane.pressKeys({"Escape"});
  const auto record = test::waitForRecord(pane);
  ASSERT_TRUE(record) << pane.capture();
  EXPECT_EQ(record->status, "0\n");
  test::expectTerminalGivenBack(pane, *record);
  EXPECT_TRUE(test::isEmpty(pane.screen())) << pane.capture();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RealTerminalLook,
    testing::Values(Look{"CLocale", "LC_ALL=C LANG=C", {GlyphSet::Ascii}, "|=="},
                    Look{"NoColour",
                         "NO_COLOR=1",
                         {GlyphSet::Utf8, ColourMode::Monochrome},
                         "\u255E\u2550\u2550"}),
    [](const testing::TestParamInfo<Look>& info) { return info.param.name; });

// Inside the other common terminal multiplexer too: the pane shows the model, keys
// arrive, and the terminal is given back. GNU screen does not erase in the background
// in force, so every black blank must be drawn: the pane's every cell has the
// model's background (screen redraws in tmux what it erased in its own background).
TEST(RealTerminalMultiplexer, RunsInsideScreen) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  if (std::system("screen -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "screen is not installed";
  const Console field = test::modelAfter({"\r", "\r", "1", "\r", "A", "T"});
  TmuxSession pane;
  pane.takeErasedCellsAsDefault();
  // Its socket in the pane's directory, and no detaching when tmux goes at the end, so
  // that no screen session outlives the test.
  test::writeFile(pane.directory() / "screenrc", "autodetach off\n");
  const std::string directory = pane.directory().string();
  pane.start("SCREENDIR=" + test::shellQuote(directory + "/screens") + " screen -q -c " +
             test::shellQuote(directory + "/screenrc") + " sh -c " +
             test::shellQuote(test::recordedRun(test::shellQuote(KV_SETUP_BINARY))));
  ASSERT_TRUE(test::showsTitle(pane.waitForScreen(test::showsTitle))) << pane.capture();
  pane.pressKeys({"Enter", "Enter", "1", "Enter", "A", "T"});
  const VtScreen screen =
      pane.waitForScreen([&](const VtScreen& shown) { return test::showsModel(shown, field); });
  EXPECT_EQ(test::differences(screen, field), "") << pane.capture();
  EXPECT_TRUE(test::showsModel(screen, field)) << "cursor";

  pane.pressKeys({"Enter", "Escape"});
  const auto record = test::waitForRecord(pane);
  ASSERT_TRUE(record) << pane.capture();
  EXPECT_EQ(record->status, "0\n");
  test::expectTerminalGivenBack(pane, *record);
}

}  // namespace
}  // namespace kv
