/*
 * Checks the Renderer, which turns a Console model into terminal bytes, by feeding its output into
 * a VtScreen model terminal and comparing cell by cell. The fixture keeps one renderer and one
 * terminal across frames. Each present therefore sends only what differs from the last frame, and
 * tests can count those bytes exactly. The file also covers the palette-to-SGR mapping, the two
 * glyph sets, the blank cells beyond the 80x25 screen and a long randomized run.
 */
#include <gtest/gtest.h>

#include <random>

#include "support/FramedScreen.h"
#include "support/SgrSequences.h"
#include "support/VtScreen.h"
#include "terminal/Renderer.h"

namespace kv {
namespace {

// One palette colour with the SGR parameters expected for it as foreground and as background. A
// background of -1 marks a colour whose background is not checked.
struct PaletteEntry {
  int colour;
  int foreground;
  int background;
};

// Palette numbering on the left, the terminal's colour parameters on the right.
constexpr PaletteEntry kColourTable[] = {
    {0, 30, 40},  {1, 34, 44},  {2, 32, 42},  {3, 36, 46},  {4, 31, 41},  {5, 35, 45},
    {6, 33, 43},  {7, 37, 47},  {8, 90, -1},  {9, 94, -1},  {10, 92, -1}, {11, 96, -1},
    {12, 91, -1}, {13, 95, -1}, {14, 93, -1}, {15, 97, -1},
};

TEST(TerminalColours, AllSixteenByName) {
  for (const PaletteEntry& entry : kColourTable) {
    EXPECT_EQ(foregroundSgr(entry.colour), entry.foreground) << "colour " << entry.colour;
    // Only palette colours 0 to 7 carry a background to check.
    if (entry.background >= 0) {
      EXPECT_EQ(backgroundSgr(entry.colour), entry.background) << "colour " << entry.colour;
    }
  }
}

TEST(TerminalColours, LightGreyOnBlackIsTheTerminalsOwnPair) {
  // Light grey on black maps to the terminal's default pen, so plain text needs no colour
  // parameters. Every other pair gets explicit ones.
  EXPECT_EQ(penFor({7, 0}), kDefaultPen);
  EXPECT_EQ(penFor({7, 1}), (Pen{37, 44}));
  EXPECT_EQ(penFor({11, 0}), (Pen{96, 40}));
  EXPECT_EQ(penFor({0, 7}), (Pen{30, 47}));
}

// A renderer whose output goes into a model terminal, so each frame can be checked
// by what it shows as well as by its bytes.
class RendererTest : public testing::Test {
 protected:
  // Returns the bytes as well as feeding them, so tests can measure each frame's cost.
  std::string present(const Console& screen) {
    const std::string bytes(renderer.render(screen));
    terminal.feed(bytes);
    return bytes;
  }

  // Besides cells and cursor, a frame must never scroll the terminal or send a sequence the model
  // terminal does not recognise.
  void expectShows(const Console& screen) {
    EXPECT_EQ(test::differences(terminal, screen), "");
    EXPECT_EQ(terminal.cursorRow(), screen.visibleRow());
    EXPECT_EQ(terminal.cursorColumn(), screen.visibleColumn());
    EXPECT_EQ(terminal.cursorVisible(), screen.cursorVisible());
    EXPECT_EQ(terminal.scrolledLines, 0);
    EXPECT_TRUE(terminal.unknownSequences.empty());
  }

  // One character more on the page: the pen in force is then the text's, no longer
  // that of the notice bar, which the first frame draws last.
  void typeOnThePage() {
    screen.print(".");
    present(screen);
  }

  // Both persist across presents within a test, so the renderer's memory of the last frame and the
  // terminal's state stay in step.
  Renderer renderer{GlyphSet::Utf8};
  test::VtScreen terminal;
  Console screen;
};

using test::colourSequences;

// A page as the program starts it: the framed screen with a line of explanation.
Console explainedScreen() {
  Console screen = test::framedScreen();
  screen.locate(9, 1, true);
  screen.print("Some explanation.");
  return screen;
}

TEST_F(RendererTest, FirstFrameReplacesWhateverTheTerminalShowed) {
  // Leaves foreign colours, stray text and a hidden cursor for the first frame to overcome.
  terminal.feed("\x1b[31;47mjunk everywhere\x1b[12;70Hmore junk\x1b[?25l");
  screen = explainedScreen();
  const std::string bytes = present(screen);
  // The frame must begin with reset, cursor home and erase display; rfind at position 0 tests for
  // that prefix.
  EXPECT_EQ(bytes.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  expectShows(screen);
}

TEST_F(RendererTest, NothingChangedSendsNothing) {
  screen = explainedScreen();
  present(screen);
  // The renderer remembers what it last sent, so an unchanged screen costs nothing.
  EXPECT_EQ(present(screen), "");
}

TEST_F(RendererTest, CharacterTypedAtTheCursorCostsOneByte) {
  screen = explainedScreen();
  present(screen);
  screen.setColours(15, 3);
  screen.locate(12, 10, true);
  screen.print("AT");
  present(screen);
  screen.print("Z");
  // After "AT" the terminal's cursor and pen already stand where Z goes, so the frame is that
  // single byte.
  EXPECT_EQ(present(screen), "Z");
  expectShows(screen);
}

TEST_F(RendererTest, BackspaceInAFieldCostsThreeBytes) {
  screen = explainedScreen();
  screen.setColours(15, 3);
  screen.locate(12, 10, true);
  screen.print("AT        ");
  screen.locate(12, 12);
  present(screen);
  screen.print("Z");
  present(screen);
  // The cursor is hidden and then shown again within one frame, which cancels out. The only bytes
  // are therefore backspace, blank, backspace.
  screen.locate(12, 12, false);
  screen.print(" ");
  screen.locate(12, 12, true);
  EXPECT_EQ(present(screen), "\b \b");
  expectShows(screen);
}

TEST_F(RendererTest, OneCellChangeSendsOneGlyphAndShortMoves) {
  screen = explainedScreen();
  present(screen);
  typeOnThePage();
  screen.locate(20, 41);
  screen.print("x");
  screen.locate(9, 18);
  const std::string bytes = present(screen);
  // With the text pen already current, one changed cell costs its glyph plus two short cursor
  // moves, kept within 20 bytes.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 'x'), 1);
  EXPECT_LE(bytes.size(), 20u) << testing::PrintToString(bytes);
  expectShows(screen);
}

TEST_F(RendererTest, ColourChangesOnlyWhenTheColourDoes) {
  screen = explainedScreen();
  present(screen);
  typeOnThePage();
  screen.locate(10, 1);
  screen.print("abc");
  screen.setForeground(15);
  screen.print("def");
  const std::string bytes = present(screen);
  // abc needs no SGR because typeOnThePage left the text pen in force. None of the printed letters
  // is m, so a single 'm' means the frame holds one SGR.
  EXPECT_EQ(bytes.find("abc\x1b[97mdef"), bytes.find("abc")) << testing::PrintToString(bytes);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 'm'), 1) << testing::PrintToString(bytes);
  expectShows(screen);
}

TEST_F(RendererTest, InvalidateDrawsEverythingAgain) {
  screen = explainedScreen();
  present(screen);
  terminal.feed("\x1b[0m\x1b[H\x1b[2Jscribbled over");
  // The renderer's memory no longer matches the scribbled terminal. invalidate forces a full
  // frame, and that frame includes showing the cursor, which the renderer would otherwise take to
  // be visible already.
  renderer.invalidate();
  const std::string bytes = present(screen);
  EXPECT_EQ(bytes.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  EXPECT_NE(bytes.find("\x1b[?25h"), std::string::npos);
  expectShows(screen);
}

TEST_F(RendererTest, LightGreyOnBlackUsesOnlyTheDefaultColours) {
  screen.clearScreen();
  screen.locate(5, 1, true);
  screen.print("plain text");
  const std::string bytes = present(screen);
  for (const std::string& sgr : colourSequences(bytes)) EXPECT_EQ(sgr, "\x1b[0m");
  expectShows(screen);
}

TEST_F(RendererTest, CursorVisibilityGoesOutOnlyOnChange) {
  screen = explainedScreen();
  present(screen);
  screen.locate(std::nullopt, std::nullopt, false);
  // Each change of visibility sends exactly its one sequence. Printing q with the cursor already
  // hidden sends no ?25 at all.
  EXPECT_EQ(present(screen), "\x1b[?25l");
  screen.print("q");
  EXPECT_EQ(present(screen).find("\x1b[?25"), std::string::npos);
  screen.locate(std::nullopt, std::nullopt, true);
  EXPECT_EQ(present(screen), "\x1b[?25h");
}

TEST_F(RendererTest, ClearingAFullScreenErasesInsteadOfPrintingBlanks) {
  for (int row = 1; row <= kScreenRows; ++row) {
    screen.locate(row, 1);
    screen.print(std::string(kScreenColumns, 'w'));
  }
  present(screen);
  screen.clearScreen();
  // Clearing 2000 cells must cost under 300 bytes, which only erase sequences can do.
  EXPECT_LT(present(screen).size(), 300u);
  expectShows(screen);
}

TEST_F(RendererTest, BottomRightCellNeverScrolls) {
  // Autowrap is off in the model terminal. The frame fills all of row 25, including the
  // bottom-right cell, and expectShows confirms nothing scrolled.
  terminal.feed("\x1b[?7l");
  screen.setViewport(25, 25);
  screen.setColours(14, 1);
  screen.print(std::string(kScreenColumns, '='));
  screen.locate(25, 1, true);
  present(screen);
  expectShows(screen);
}

TEST(RendererGlyphs, BoxCharactersAsUtf8OrPlainCharacters) {
  Console screen;
  screen.locate(1, 1);
  screen.print("\xc6\xcd\xb5");
  Renderer utf8(GlyphSet::Utf8);
  Renderer ascii(GlyphSet::Ascii);
  // The same three bytes must come out as the given code points under Utf8 and as plain characters
  // under Ascii.
  EXPECT_NE(std::string(utf8.render(screen)).find("\u255E\u2550\u2561"), std::string::npos);
  EXPECT_NE(std::string(ascii.render(screen)).find("|=|"), std::string::npos);
}

TEST(RendererPlacement, TerminalLargerThanTheScreenKeepsTheRestBlank) {
  test::VtScreen terminal(100, 30);
  // Filling every cell first means any cell the renderer leaves alone still holds a '#'.
  for (int row = 1; row <= 30; ++row)
    terminal.feed("\x1b[" + std::to_string(row) + "H" + std::string(100, '#'));
  Renderer renderer(GlyphSet::Utf8);
  Console screen = explainedScreen();
  terminal.feed(renderer.render(screen));
  screen.setColours(7, 0);
  screen.clearScreen();
  terminal.feed(renderer.render(screen));
  // After both frames, every cell outside the 80x25 area must be blank on the default background.
  for (int row = 1; row <= 30; ++row)
    for (int column = 1; column <= 100; ++column) {
      if (row <= kScreenRows && column <= kScreenColumns) continue;
      const test::VtCell& cell = terminal.cell(row, column);
      ASSERT_EQ(cell.code, ' ') << row << "," << column;
      ASSERT_EQ(cell.pen.background, kDefaultPen.background) << row << "," << column;
    }
}

// Random screens, frame after frame: the terminal always shows the model, and a
// second render of the same screen sends nothing.
TEST_F(RendererTest, RandomFramesAlwaysShowTheModel) {
  terminal.feed("\x1b[?7l");
  // The fixed seed keeps all 300 frames reproducible.
  std::mt19937 random(7);
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  // The explicit length keeps the embedded null byte, which would otherwise end the string.
  const std::string glyphs("ab ~\xc6\xcd\xb5 \0\xe9", 10);
  for (int frame = 0; frame < 300; ++frame) {
    for (int change = pick(0, 12); change > 0; --change) {
      // A background other than 0 is picked only one time in four.
      screen.setColours(pick(0, 15), pick(0, 3) == 0 ? pick(0, 7) : 0);
      switch (pick(0, 9)) {
        case 0:
          screen.clearScreen();
          break;
        case 1:
          screen.clearViewport();
          break;
        case 2:
          // The top comes from 1 to 12 and the bottom from 13 to 25, so the top always lies above
          // the bottom.
          screen.setViewport(pick(1, 12), pick(13, 25));
          break;
        default: {
          screen.locate(pick(screen.viewport().top, screen.viewport().bottom), pick(1, 80));
          std::string text(static_cast<std::size_t>(pick(1, 30)), ' ');
          for (char& c : text) c = glyphs[static_cast<std::size_t>(pick(0, 9))];
          screen.print(text);
        }
      }
    }
    screen.locate(std::nullopt, std::nullopt, pick(0, 1) == 1);
    present(screen);
    SCOPED_TRACE("frame " + std::to_string(frame));
    expectShows(screen);
    // Each frame is rendered twice, and the second render must send nothing.
    ASSERT_EQ(present(screen), "");
  }
}

}  // namespace
}  // namespace kv
