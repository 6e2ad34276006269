/*
 * Draws a one-row, 80-column bar by confining the viewport to that row and printing the text
 * between two runs of rules.
 */
#include "console/Banner.h"

#include "console/Text.h"

namespace kv {

void drawBanner(Console& console, std::string_view text, int row, Colours colours) {
  const int spare = kScreenColumns - static_cast<int>(text.size());
  // The four open and close characters come out of the spare columns. Text of 21 gives spare 59,
  // left 27, right 28: 4 + 27 + 21 + 28 = 80.
  const int leftRules = spare / 2 - 2;
  const int rightRules = leftRules + spare % 2;

  console.setViewport(row, row);
  console.setColours(colours);
  console.locate(row, 1);

  Text bar;
  bar += static_cast<char>(kRuleOpen);
  bar += repeatChar(kRule, leftRules);
  bar += static_cast<char>(kRuleClose);
  bar += text;
  bar += static_cast<char>(kRuleOpen);
  bar += repeatChar(kRule, rightRules);
  bar += static_cast<char>(kRuleClose);
  console.print(bar);
}

}  // namespace kv
