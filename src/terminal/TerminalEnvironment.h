#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/CodePage437.h"
#include "terminal/ScreenPlacement.h"
#include "terminal/TerminalAbilities.h"
#include "terminal/TerminalColours.h"

namespace kv {

// Which of the standard streams are the terminal.
struct StandardStreams {
  bool inputIsTerminal;
  bool outputIsTerminal;
};

// Why the program cannot draw on this terminal, as one line for the user, or
// nothing when it can. size is empty when the screen output is not a terminal or
// does not know its size.
std::optional<std::string> terminalProblem(std::optional<WindowSize> size, StandardStreams streams);

// Plain mode for a terminal that cannot place the cursor: TERM is "dumb" and a user is
// there, at the keyboard or the screen. Scripts that pipe both keep the scripted mode.
bool choosesPlainMode(std::string_view term, StandardStreams streams);

// The hint for a run under ssh without a terminal at the far end (SSH_CONNECTION set,
// SSH_TTY not) with neither standard stream a terminal: there the user's Enter arrives
// as a line feed, which scripted mode does not take for RETURN. Nothing elsewhere, and
// nothing for a script that pipes both streams on purpose outside ssh.
std::optional<std::string> sshHint(const char* sshConnection, const char* sshTty,
                                   StandardStreams streams);

// The escape delay from $ESCDELAY (milliseconds); the default when unset or not a
// plain number, and at most one second so ESCAPE never feels dead.
std::chrono::milliseconds escapeDelayFrom(const char* value);

// UTF-8 glyphs when the locale's codeset is UTF-8.
GlyphSet glyphSetFor(std::string_view codeset);

// No colour when $NO_COLOR is set and not empty.
ColourMode colourModeFrom(const char* noColour);

// Whether to ask the terminal about its keyboard protocol: not when
// $KV_SETUP_NO_KEYBOARD_QUERY is set and not empty, for wrappers that mangle answers.
bool asksKeyboardProtocol(const char* noQuestion);

// How the terminal erases: as its terminfo entry says (described), unless the
// environment shows that tmux ($TMUX) and not GNU screen ($STY) is the terminal. A
// terminal the system has no entry for is taken to erase only in its own background.
TerminalAbilities abilitiesFor(std::optional<TerminalAbilities> described, const char* tmux,
                               const char* screen);

}  // namespace kv
