#pragma once

#include "flow/ProgramExit.h"
#include "flow/Session.h"

namespace kv {

// Runs the whole program on session and returns how it ended. The exit status is 1
// after the failure report and 0 for the other reasons; when a signal asked the run to
// end, the signal ends the process instead.
ExitReason runProgram(Session& session);

// Light grey on black, whole screen cleared, and the run ends.
[[noreturn]] void restoreAndExit(Session& session);

}  // namespace kv
