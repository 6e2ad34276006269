#pragma once

#include "console/Console.h"
#include "console/Key.h"
#include "console/KeyRequest.h"
#include "console/Terminal.h"

namespace kv {

// Shows the screen as it stands, then blocks until the next key for request. Every
// wait of the program takes its keys here, through the few named waits built on it
// (awaitContinue, readChoiceKey, editField and waitAnyKey), each saying what it asks.
Key nextKey(const Console& console, Terminal& terminal, const KeyRequest& request);

// Drops every key already typed, then waits for one more, whatever it is, without echo.
void waitAnyKey(const Console& console, Terminal& terminal);

}  // namespace kv
