#include <gtest/gtest.h>

#include <csignal>

#include "support/AdapterSetup.h"
#include "support/FramedScreen.h"
#include "support/PseudoTerminalPair.h"
#include "support/VtScreen.h"
#include "terminal/PosixTerminal.h"

namespace kv {
namespace {

using namespace std::chrono_literals;

// The framed screen with the cursor in a field.
Console fieldScreen() {
  Console screen = test::framedScreen();
  screen.locate(16, 1);
  screen.print("Initialization string: ");
  screen.setColours(15, 3);
  screen.print("ATZ");
  screen.locate(16, 24, true);
  return screen;
}

// The adapter on a pseudo-terminal whose window the test resizes, as a user drags it.
class TerminalWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.isOpen());
    pty.resize(kScreenColumns, kScreenRows);
    terminal = std::make_unique<PosixTerminal>(test::adapterSetup(pty));
    terminal->start();
  }

  // The window changes size; the kernel would send the signal to the foreground group.
  void resize(int columns, int rows) {
    pty.resize(columns, rows);
    ASSERT_EQ(::raise(SIGWINCH), 0);
  }

  test::PseudoTerminalPair pty;
  std::unique_ptr<PosixTerminal> terminal;
};

TEST_F(TerminalWindow, TooSmallShowsOneLineKeepsTheKeysAndComesBackExactly) {
  Console screen = fieldScreen();
  terminal->present(screen);
  pty.readScreenBytes();

  resize(70, 20);
  ASSERT_TRUE(pty.type("xy\x1b[A"));
  EXPECT_EQ(terminal->pollKey(), "");
  test::VtScreen small(70, 20);
  small.feed(pty.readScreenBytes());
  std::string middle;
  for (int column = 1; column <= 70; ++column)
    middle += static_cast<char>(small.cell(10, column).code);
  EXPECT_EQ(middle, std::string(13, ' ') + std::string(kTooSmallNotice) + std::string(14, ' '));
  EXPECT_FALSE(small.cursorVisible());

  // What the program draws meanwhile waits for the window to grow.
  screen.print("x");
  terminal->present(screen);
  EXPECT_EQ(pty.readScreenBytes(50), "");

  resize(kScreenColumns, kScreenRows);
  EXPECT_EQ(terminal->waitKey(), "x");
  EXPECT_EQ(terminal->waitKey(), "y");
  EXPECT_EQ(terminal->waitKey(), std::string("\0\x48", 2));
  test::VtScreen shown;
  shown.feed("\x1b[?7l");
  shown.feed(pty.readScreenBytes());
  EXPECT_EQ(test::differences(shown, screen), "");
  EXPECT_EQ(shown.cursorRow(), 16);
  EXPECT_EQ(shown.cursorColumn(), 25);
  EXPECT_TRUE(shown.cursorVisible());
}

TEST_F(TerminalWindow, TwentyFourRowsShowTheRowsAroundTheCursor) {
  Console screen = fieldScreen();
  resize(kScreenColumns, kFewestRows);
  ASSERT_TRUE(pty.type("k"));
  EXPECT_EQ(terminal->waitKey(), "k");  // the window still fits: keys come at once
  terminal->present(screen);
  test::VtScreen shown(kScreenColumns, kFewestRows);
  shown.feed("\x1b[?7l");
  shown.feed(pty.readScreenBytes());
  EXPECT_EQ(test::differences(shown, screen), "");

  // The failure report writes from row 25 on: the screen moves up one row to show it.
  screen.locate(kScreenRows, 1);
  screen.printPlain("Hit any key to return to system");
  terminal->present(screen);
  shown.feed(pty.readScreenBytes());
  EXPECT_EQ(test::differences(shown, screen, {GlyphSet::Utf8, ColourMode::Colour, 2}), "");
  EXPECT_EQ(shown.cursorRow(), kFewestRows);
  EXPECT_EQ(shown.scrolledLines, 0);
}

TEST_F(TerminalWindow, LargerWindowKeepsEverythingOutsideTheScreenBlank) {
  Console screen = fieldScreen();
  terminal->present(screen);
  resize(120, 40);
  EXPECT_EQ(terminal->pollKey(), "");
  test::VtScreen shown(120, 40);
  for (int row = 1; row <= 40; ++row)
    shown.feed("\x1b[" + std::to_string(row) + "H" + std::string(120, '#'));
  shown.feed("\x1b[?7l");
  // Only what the repaint for the new size sends.
  const std::string bytes = pty.readScreenBytes();
  shown.feed(bytes.substr(bytes.rfind("\x1b[0m\x1b[H\x1b[2J")));
  EXPECT_EQ(test::differences(shown, screen), "");
  for (int row = 1; row <= 40; ++row)
    for (int column = 1; column <= 120; ++column) {
      if (row <= kScreenRows && column <= kScreenColumns) continue;
      ASSERT_EQ(shown.cell(row, column).code, ' ') << row << "," << column;
    }
}

}  // namespace
}  // namespace kv
