#include <gtest/gtest.h>

#include <random>

#include "support/FramedScreen.h"
#include "support/SgrSequences.h"
#include "support/VtScreen.h"
#include "terminal/Renderer.h"

namespace kv {
namespace {

// Every colour role on the framed screen: bars in yellow on blue, a key name in
// bright white, an input field in bright white on cyan, text in light cyan on black.
Console screenOfEveryRole() {
  Console screen = test::framedScreen();
  screen.locate(9, 1);
  screen.print("Press ");
  screen.setForeground(15);
  screen.print("RETURN");
  screen.setForeground(11);
  screen.print(" to go on. Value: ");
  screen.setColours(15, 3);
  screen.print("ATZ     ");
  screen.locate(9, 25, true);
  return screen;
}

using test::sgrParameters;

TEST(RendererWithoutColour, ReverseBarsAndFieldsBoldKeysAndNothingElse) {
  Renderer renderer(GlyphSet::Utf8, ColourMode::Monochrome);
  test::VtScreen terminal;
  const Console screen = screenOfEveryRole();
  const std::string bytes(renderer.render(screen));
  terminal.feed(bytes);

  for (const std::string& parameter : sgrParameters(bytes))
    EXPECT_TRUE(parameter == "0" || parameter == "1" || parameter == "7") << parameter;
  EXPECT_EQ(test::differences(terminal, screen, {GlyphSet::Utf8, ColourMode::Monochrome}), "");
  EXPECT_TRUE(terminal.cell(1, 1).pen.reverse);
  EXPECT_TRUE(terminal.cell(25, 1).pen.reverse);
  EXPECT_EQ(terminal.cell(9, 7).pen, (Pen{39, 49, true, false}));   // "RETURN"
  EXPECT_EQ(terminal.cell(9, 1).pen, kDefaultPen);                  // "Press"
  EXPECT_EQ(terminal.cell(9, 32).pen, (Pen{39, 49, false, true}));  // a blank of the field
  EXPECT_EQ(terminal.cell(12, 40).pen, kDefaultPen);
}

// How a renderer is set up: its colours, on a terminal of 24 rows which rows it shows,
// and how the terminal erases.
struct RendererMode {
  const char* name;
  ColourMode colours;
  int terminalRows;
  TerminalAbilities abilities = {};
};

void PrintTo(const RendererMode& mode, std::ostream* out) {
  *out << mode.name;
}

class RendererModes : public testing::TestWithParam<RendererMode> {
 protected:
  // The rows a 24-row terminal shows follow the cursor, as the adapter chooses them.
  ShownRows rowsFor(const Console& screen) const {
    if (GetParam().terminalRows == kScreenRows) return {};
    return {screen.visibleRow() == kScreenRows ? 2 : 1, kFewestRows};
  }

  void present(const Console& screen) {
    renderer.showRows(rowsFor(screen));
    terminal.feed(renderer.render(screen));
  }

  void expectShows(const Console& screen) {
    const ShownRows rows = rowsFor(screen);
    EXPECT_EQ(test::differences(terminal, screen, {GlyphSet::Utf8, GetParam().colours, rows.first}),
              "");
    EXPECT_EQ(terminal.cursorRow(), screen.visibleRow() - rows.first + 1);
    EXPECT_EQ(terminal.cursorColumn(), screen.visibleColumn());
    EXPECT_EQ(terminal.cursorVisible(), screen.cursorVisible());
    EXPECT_EQ(terminal.scrolledLines, 0);
    EXPECT_TRUE(terminal.unknownSequences.empty());
  }

  Renderer renderer{GlyphSet::Utf8, GetParam().colours, GetParam().abilities};
  test::VtScreen terminal{kScreenColumns, GetParam().terminalRows, GetParam().abilities};
};

// Random screens, frame after frame, with the cursor now and then on row 25 (as the
// failure report leaves it): the terminal always shows the model's rows, backgrounds
// exactly, and gets no sequence it lacks.
TEST_P(RendererModes, RandomFramesAlwaysShowTheModel) {
  terminal.feed("\x1b[?7l");
  std::mt19937 random(11);
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  Console screen;
  for (int frame = 0; frame < 200; ++frame) {
    for (int change = pick(0, 10); change > 0; --change) {
      screen.setColours(pick(0, 15), pick(0, 2) == 0 ? pick(0, 7) : 0);
      if (pick(0, 8) == 0) screen.clearViewport();
      screen.locate(pick(screen.viewport().top, screen.viewport().bottom), pick(1, 80));
      screen.print(std::string(static_cast<std::size_t>(pick(1, 30)), pick(0, 1) ? ' ' : 'k'));
    }
    if (pick(0, 5) == 0) screen.printPlain("\r\n\r\nreport");
    screen.locate(std::nullopt, std::nullopt, pick(0, 1) == 1);
    present(screen);
    SCOPED_TRACE("frame " + std::to_string(frame));
    expectShows(screen);
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RendererModes,
    testing::Values(
        RendererMode{"WithoutColour", ColourMode::Monochrome, kScreenRows},
        RendererMode{"TwentyFourRows", ColourMode::Colour, kFewestRows},
        RendererMode{"WithoutColourOnTwentyFourRows", ColourMode::Monochrome, kFewestRows},
        // GNU screen as it comes: erases leave the terminal's own background.
        RendererMode{
            "WithoutBackColourErase", ColourMode::Colour, kScreenRows, {.backColourErase = false}},
        RendererMode{"WithoutEraseCharactersOrLine",
                     ColourMode::Colour,
                     kScreenRows,
                     {.eraseCharacters = false, .eraseLine = false}},
        // The vt100 class: neither, and on 24 rows.
        RendererMode{"WithoutEitherOnTwentyFourRows",
                     ColourMode::Colour,
                     kFewestRows,
                     {.backColourErase = false, .eraseCharacters = false}}),
    [](const testing::TestParamInfo<RendererMode>& info) { return info.param.name; });

TEST(RendererRows, TwentyFourRowsShowTheTopOrTheBottomOfTheScreen) {
  Console screen = screenOfEveryRole();
  Renderer renderer(GlyphSet::Utf8);
  test::VtScreen terminal(kScreenColumns, kFewestRows);
  renderer.showRows({1, kFewestRows});
  terminal.feed(renderer.render(screen));
  EXPECT_EQ(test::differences(terminal, screen), "");
  EXPECT_EQ(terminal.cell(1, 1).code, 198);

  renderer.showRows({2, kFewestRows});
  terminal.feed(renderer.render(screen));
  EXPECT_EQ(test::differences(terminal, screen, {GlyphSet::Utf8, ColourMode::Colour, 2}), "");
  EXPECT_EQ(terminal.cell(kFewestRows, 1).code, 198);  // the notice bar, at the bottom
  EXPECT_EQ(terminal.cursorRow(), 8);
  EXPECT_EQ(terminal.scrolledLines, 0);
}

struct NoticeCase {
  int columns;
  int rows;
  int row;
  int column;
  std::string_view shown;
};

TEST(RendererNotice, OneCentredLineThenTheWholeScreenAgain) {
  const NoticeCase cases[] = {
      {70, 20, 10, 14, kTooSmallNotice},
      {79, 40, 20, 19, kTooSmallNotice},
      {20, 5, 3, 1, kTooSmallNotice.substr(0, 20)},
  };
  for (const NoticeCase& small : cases) {
    SCOPED_TRACE(std::to_string(small.columns) + "x" + std::to_string(small.rows));
    Renderer renderer(GlyphSet::Utf8);
    const Console screen = screenOfEveryRole();
    test::VtScreen terminal(small.columns, small.rows);
    terminal.feed(renderer.render(screen));
    terminal.feed(renderer.renderNotice({small.columns, small.rows}));
    for (int row = 1; row <= small.rows; ++row) {
      std::string text;
      for (int column = 1; column <= small.columns; ++column)
        text += static_cast<char>(terminal.cell(row, column).code);
      const std::string expected =
          row == small.row ? std::string(static_cast<std::size_t>(small.column - 1), ' ') +
                                 std::string(small.shown)
                           : "";
      EXPECT_EQ(text, expected + std::string(text.size() - expected.size(), ' ')) << row;
    }
    EXPECT_FALSE(terminal.cursorVisible());

    test::VtScreen large;
    large.feed("\x1b[?7l");
    large.feed(std::string(renderer.render(screen)));
    EXPECT_EQ(test::differences(large, screen), "");
    EXPECT_TRUE(large.cursorVisible());
  }
}

}  // namespace
}  // namespace kv
