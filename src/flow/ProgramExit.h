#pragma once

namespace kv {

enum class ExitReason {
  Restored,        // restoreAndExit: screen cleared in 7 on 0
  InputExhausted,  // redirected keyboard input ran out
  Reported,        // the failure report was shown, and stays on the screen
  Interrupted,     // a signal asked the run to end: screen cleared as by restoreAndExit
};

// Thrown to unwind from any wait or screen to runProgram, which returns the reason;
// nothing inside the core ends the process.
struct ProgramExit {
  ExitReason reason;
};

}  // namespace kv
