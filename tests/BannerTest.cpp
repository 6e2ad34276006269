/*
 * Checks that drawBanner fills one 80-column row with the text centred between two capped rule
 * runs, all in the bar colours. It also checks what drawing leaves behind in the console's
 * viewport, cursor and colours. One parameterised test traces several text widths. A second test
 * checks that a banner drawn on row 1 stays intact once the viewport is narrowed to exclude that
 * row.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/Banner.h"
#include "console/Text.h"
#include "support/ScreenDump.h"

namespace kv {
namespace {

// The text length and the rule counts expected on either side of it. Each case must satisfy length
// + 4 caps + leftRules + rightRules = 80. For example, 33 + 4 + 21 + 22 = 80, so an odd remainder
// puts the extra rule on the right.
struct BannerCase {
  int length;
  int leftRules;
  int rightRules;
};

class BannerWidths : public ::testing::TestWithParam<BannerCase> {};

TEST_P(BannerWidths, CentresTheTextBetweenRuleRuns) {
  const BannerCase c = GetParam();
  const std::string text(static_cast<std::size_t>(c.length), 'T');
  Console console;
  console.clearScreen();
  drawBanner(console, text, 25, kBarColours);

  std::string expected;
  expected += '\xC6';
  expected += repeatChar(205, c.leftRules);
  expected += '\xB5';
  expected += text;
  expected += '\xC6';
  expected += repeatChar(205, c.rightRules);
  expected += '\xB5';
  // This checks the case table itself, so a row whose counts do not add up to 80 fails here rather
  // than column by column.
  ASSERT_EQ(expected.size(), 80u);
  for (int column = 1; column <= 80; ++column) {
    const Cell cell = console.cell(25, column);
    EXPECT_EQ(cell, (Cell{static_cast<std::uint8_t>(expected[column - 1]), 14, 1})) << column;
  }
  // Nothing scrolled when column 80 of the bottom row was written.
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(console.cell(row, 1), (Cell{' ', 7, 0})) << row;
  // After drawing, the viewport is the single row 25, the cursor sits at its first column, and the
  // bar colours 14 on 1 remain current.
  EXPECT_EQ(console.viewport(), (TextViewport{25, 25}));
  EXPECT_EQ(console.cursorRow(), 25);
  EXPECT_EQ(console.cursorColumn(), 1);
  EXPECT_EQ(console.foreground(), 14);
  EXPECT_EQ(console.background(), 1);
}

// The width-0 case gives 0 + 4 + 38 + 38 = 80, and the width-76 case leaves no rules between the
// caps.
INSTANTIATE_TEST_SUITE_P(WorkedWidths, BannerWidths,
                         ::testing::Values(BannerCase{32, 22, 22}, BannerCase{72, 2, 2},
                                           BannerCase{33, 21, 22}, BannerCase{76, 0, 0},
                                           BannerCase{0, 38, 38}),
                         [](const ::testing::TestParamInfo<BannerCase>& info) {
                           return "Text" + std::to_string(info.param.length) + "Wide";
                         });

// The 32-character title gets 1 cap + 22 rules + 1 cap on the left, so it fills columns 25 to 56.
// Column 79 holds the last rule and column 80 the closing cap.
TEST(Banner, TitleBarSurvivesNarrowingTheViewport) {
  Console console;
  console.clearScreen();
  drawBanner(console, "Kestrovane Configuration Utility", 1, kBarColours);
  console.setViewport(2, 24);
  EXPECT_EQ(console.cursorRow(), 2);
  EXPECT_EQ(console.cursorColumn(), 1);
  EXPECT_EQ(console.cell(1, 79).code, 205);
  EXPECT_EQ(console.cell(1, 80).code, 181);
  EXPECT_EQ(console.cell(1, 25).code, 'K');
  EXPECT_EQ(console.cell(1, 56).code, 'y');
  EXPECT_FALSE(console.cursorVisible()) << "visibility is not the banner's business";
}

}  // namespace
}  // namespace kv
