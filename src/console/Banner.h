#pragma once

#include <string_view>

#include "console/Console.h"

namespace kv {

// Fills row with an 80-column bar: the text centred between two runs of double rules.
void drawBanner(Console& console, std::string_view text, int row, int foreground, int background);

}  // namespace kv
