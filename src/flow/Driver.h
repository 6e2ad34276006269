#pragma once

#include "console/ProgramExit.h"
#include "flow/Session.h"

namespace kv {

// Runs the whole program on session and returns how it ended. The exit status is 0
// for every reason but Interrupted, after which the signal ends the process.
ExitReason runProgram(Session& session);

}  // namespace kv
