#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "console/CodePage437.h"

namespace kv {

struct WindowSize {
  int columns;
  int rows;
};

// Why the program cannot draw on this terminal, as one line for the user, or
// nothing when it can. size is empty when the screen output is not a terminal.
std::optional<std::string> terminalProblem(std::string_view term, std::optional<WindowSize> size);

// The escape delay from $ESCDELAY (milliseconds); the default when unset or not a
// plain number, and at most one second so ESCAPE never feels dead.
std::chrono::milliseconds escapeDelayFrom(const char* value);

// UTF-8 glyphs when the locale's codeset is UTF-8.
GlyphSet glyphSetFor(std::string_view codeset);

}  // namespace kv
