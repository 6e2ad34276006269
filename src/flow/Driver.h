#pragma once

#include "console/ProgramExit.h"
#include "flow/Session.h"

namespace kv {

// Runs the whole program on session and returns how it ended. The exit status is 1
// after the failure report and 0 for the other reasons; when a signal asked the run to
// end, the signal ends the process instead.
ExitReason runProgram(Session& session);

}  // namespace kv
