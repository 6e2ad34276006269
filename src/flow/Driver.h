#pragma once

#include "flow/ProgramExit.h"
#include "flow/Session.h"

namespace kv {

// Runs the whole program on session and returns how it ended. The exit status is 0
// for every reason but Interrupted, after which the signal ends the process.
ExitReason runProgram(Session& session);

// Light grey on black, whole screen cleared, and the run ends.
[[noreturn]] void restoreAndExit(Session& session);

}  // namespace kv
