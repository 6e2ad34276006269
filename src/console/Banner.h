#pragma once

#include <string_view>

#include "console/Console.h"
#include "console/Palette.h"

namespace kv {

// The code page 437 characters a bar is made of.
inline constexpr unsigned char kRuleOpen = 198;   // ╞ opens each run of rules
inline constexpr unsigned char kRule = 205;       // ═
inline constexpr unsigned char kRuleClose = 181;  // ╡ closes each run

// Whether code is one of the bar's characters.
constexpr bool isBarCharacter(unsigned char code) {
  return code == kRuleOpen || code == kRule || code == kRuleClose;
}

// Fills row with an 80-column bar: the text centred between two runs of double rules.
void drawBanner(Console& console, std::string_view text, int row, Colours colours);

}  // namespace kv
