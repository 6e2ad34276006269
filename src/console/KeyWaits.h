#pragma once

#include "console/Console.h"
#include "console/Key.h"
#include "console/Terminal.h"

namespace kv {

// Shows the screen as it stands, then blocks until the next key. Every wait of the
// program takes its keys here, through the few named waits built on it
// (awaitContinue, readChoiceKey, editField and waitAnyKey), so what a wait asks can
// be handed to the terminal in one place, without touching a screen.
Key nextKey(const Console& console, Terminal& terminal);

// Drops every key already typed, then waits for one more, whatever it is, without echo.
void waitAnyKey(const Console& console, Terminal& terminal);

}  // namespace kv
