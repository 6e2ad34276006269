#pragma once

#include "console/Console.h"

namespace kv {

enum class ExitReason {
  Restored,        // restoreAndExit: screen cleared in 7 on 0
  InputExhausted,  // redirected keyboard input ran out
  Reported,        // the failure report was shown, and stays on the screen
  Interrupted,     // a signal asked the run to end: screen cleared as by restoreAndExit
};

// Thrown to unwind from any wait or screen to runProgram, which returns the reason;
// nothing inside the core ends the process. It lives with the console because the
// waits for a key end the run too.
struct ProgramExit {
  ExitReason reason;
};

// The screen every way out but the failure report leaves: empty, light grey on black.
void showExitScreen(Console& console);

// Light grey on black, whole screen cleared, and the run ends.
[[noreturn]] void restoreAndExit(Console& console);

}  // namespace kv
