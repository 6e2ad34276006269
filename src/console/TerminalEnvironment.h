#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "console/CodePage437.h"
#include "console/ScreenPlacement.h"
#include "console/TerminalColours.h"

namespace kv {

// Why the program cannot draw on this terminal, as one line for the user, or
// nothing when it can. size is empty when the screen output is not a terminal.
std::optional<std::string> terminalProblem(std::optional<WindowSize> size);

// Plain mode for a terminal that cannot place the cursor: TERM is "dumb" and a user is
// there, at the keyboard or the screen. Scripts that pipe both keep the scripted mode.
bool choosesPlainMode(std::string_view term, bool inputIsTerminal, bool outputIsTerminal);

// The escape delay from $ESCDELAY (milliseconds); the default when unset or not a
// plain number, and at most one second so ESCAPE never feels dead.
std::chrono::milliseconds escapeDelayFrom(const char* value);

// UTF-8 glyphs when the locale's codeset is UTF-8.
GlyphSet glyphSetFor(std::string_view codeset);

// No colour when $NO_COLOR is set and not empty.
ColourMode colourModeFrom(const char* noColour);

}  // namespace kv
