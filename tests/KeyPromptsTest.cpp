/*
 * Checks the key prompts against a scripted terminal and an in-memory console. It covers the
 * continue prompt, which drops every key but RETURN and ends the run on ESCAPE, and the choice
 * reader, which drops keys outside an accepted set and can fold small letters. It also covers the
 * folding itself and the two-colour key legend. Keys are queued with type before a prompt runs,
 * and keysLeft and the recorded frames then show what the prompt took and what it drew.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "console/KeyPrompts.h"
#include "support/Keys.h"
#include "support/ScreenDump.h"
#include "support/ScriptedTerminal.h"

namespace kv {
namespace {

// Every test starts from a cleared screen with rows 2 to 24 as the viewport and colours 11 on 0,
// the colours the legend test compares against.
class Prompts : public ::testing::Test {
 protected:
  Prompts() {
    console.clearScreen();
    console.setViewport(2, 24);
    console.setColours(11, 0);
  }
  test::ScriptedTerminal terminal;
  Console console;
};

// The four other keys are read and dropped, RETURN ends the wait, and the last typed string stays
// queued. The 43-character prompt starts at column 20 (substring from index 19), so the cursor
// ends on row 18 at column 20 + 43 = 63, and because the dropped keys change nothing, every frame
// equals the first.
TEST_F(Prompts, ContinuePromptAtColumnTwentyIgnoresOtherKeys) {
  for (const std::string& key :
       {std::string("x"), std::string("5"), test::kFunctionKey1, test::kCursorUp})
    terminal.type(key);
  terminal.type("\r");
  terminal.type("left for the next wait");
  console.locate(18, 1);
  awaitContinue(console, terminal);

  EXPECT_EQ(test::rowText(console, 18).substr(19, 43),
            "Press RETURN to continue or ESCAPE to end. ");
  EXPECT_EQ(console.cursorRow(), 18);
  EXPECT_EQ(console.cursorColumn(), 63);
  EXPECT_EQ(terminal.keysLeft(), 1u);
  for (const Console& frame : terminal.frames) EXPECT_EQ(frame, terminal.frames.front());
}

// ESCAPE leaves awaitContinue only by throwing ProgramExit with reason Restored; the text printed
// on row 5 must then be gone, with every cell of all 25 rows blank in colours 7 on 0.
TEST_F(Prompts, EscapeAtContinueEndsWithAnEmptyLightGreyScreen) {
  terminal.type("\x1b");
  console.locate(5, 1);
  console.print("text");
  try {
    awaitContinue(console, terminal);
    FAIL() << "ESCAPE must end the run";
  } catch (const ProgramExit& end) {
    EXPECT_EQ(end.reason, ExitReason::Restored);
  }
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      EXPECT_EQ(console.cell(row, column), (Cell{' ', 7, 0}));
}

struct ChoiceCase {
  const char* name;
  std::string accepted;
  bool fold;
  std::vector<std::string> keys;
  std::string chosen;
  std::size_t left;  // keys still waiting afterwards
};

class ReadChoice : public Prompts, public ::testing::WithParamInterface<ChoiceCase> {};

// Keys are queued in case order; left counts those the reader never reached, such as the RETURN
// typed after an accepted 2.
TEST_P(ReadChoice, DropsKeysOutsideTheSetInOrder) {
  const ChoiceCase& c = GetParam();
  for (const std::string& key : c.keys) terminal.type(key);
  EXPECT_EQ(readChoiceKey(console, terminal, c.accepted, c.fold), c.chosen);
  EXPECT_EQ(terminal.keysLeft(), c.left);
}

// In PortTakesOnlyDigits, 3, 0, c, RETURN and ESCAPE are dropped, 2 is taken and 1 stays queued.
// The review sets are split into two literals because a hex escape takes every hex digit after it,
// so one literal would swallow ABCDEF into the escape. The two-byte extended key holds an ESCAPE
// byte, yet it is dropped whole.
INSTANTIATE_TEST_SUITE_P(
    Sets, ReadChoice,
    ::testing::Values(
        ChoiceCase{
            "PortTakesOnlyDigits", "12", false, {"3", "0", "c", "\r", "\x1b", "2", "1"}, "2", 1},
        ChoiceCase{"NoFoldDropsSmallLetters", "YN", false, {"y", "n", "N"}, "N", 0},
        ChoiceCase{"FoldAcceptsSmallLetters", "YN", true, {"q", "y"}, "Y", 0},
        ChoiceCase{"ReviewFoldsC",
                   "\r\x1b"
                   "ABCDEFGHIJK",
                   true,
                   {"z", "l", " ", "c"},
                   "C",
                   0},
        ChoiceCase{"ReviewTakesReturn",
                   "\r\x1b"
                   "ABCDEFGHIJK",
                   true,
                   {"\r"},
                   "\r",
                   0},
        ChoiceCase{
            "ExtendedKeyNeverMatches", "\x1b", true, {std::string("\0\x1b", 2), "\x1b"}, "\x1b", 0},
        ChoiceCase{"TypedAheadStayQueued", "12", false, {"2", "\r"}, "2", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Only single bytes a to z change; backtick and brace, the neighbours of the small letters, stay
// as they are, and so do capitals, digits, the empty key, a high byte and a two-byte key.
TEST(FoldToUpper, OnlySmallLettersChange) {
  EXPECT_EQ(foldToUpper("m"), "M");
  EXPECT_EQ(foldToUpper("a"), "A");
  EXPECT_EQ(foldToUpper("z"), "Z");
  for (const std::string& key :
       {std::string("A"), std::string("1"), std::string("~"), std::string(), std::string("\x84"),
        std::string("\r"), std::string("\0m", 2), std::string("{"), std::string("`")})
    EXPECT_EQ(foldToUpper(key), key);
}

// Even entries print in the explanation colour 11 and odd entries in the key colour 15. In
// keyColumns a 1 marks a key column: 1 at columns 11 and 12, 2 at 19 and 20, 1 at 33 and 34, and 2
// at 38. The 40 printed characters leave the cursor at column 41, with the foreground back at 11.
TEST_F(Prompts, LegendAlternatesExplanationAndKeyColours) {
  console.locate(14, 1);
  const std::array<std::string_view, 9> legend = {
      "Select COM", "1 ", "or COM", "2 ", "by pressing ", "1 ", "or ", "2", ": "};
  printKeyLegend(console, legend);
  EXPECT_EQ(test::rowText(console, 14).substr(0, 40), "Select COM1 or COM2 by pressing 1 or 2: ");
  EXPECT_EQ(console.cursorColumn(), 41);
  EXPECT_EQ(console.foreground(), 11);
  const std::string keyColumns = "0000000000110000001100000000000011000100";
  for (int column = 1; column <= 40; ++column) {
    const Cell cell = console.cell(14, column);
    EXPECT_EQ(cell.foreground, keyColumns[column - 1] == '1' ? 15 : 11) << column;
    EXPECT_EQ(cell.background, 0) << column;
  }
}

}  // namespace
}  // namespace kv
