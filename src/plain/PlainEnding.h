#pragma once

#include <string>
#include <string_view>

#include "console/ProgramExit.h"

namespace kv {

// How a run in plain mode ended, as the last line says it. The screen's last picture
// says nothing of it: every way out clears it.
enum class PlainEnding {
  Written,      // KV.CNF written
  NotWritten,   // ESCAPE ended the run
  InputEnded,   // the input ended (Ctrl+D, the end of an answers file)
  Interrupted,  // a signal asked the run to end
  WriteFailed,  // the failure report was said
};

// The ending of a run that ended for reason, having written KV.CNF or not.
PlainEnding endingOf(ExitReason reason, bool written);

// The one line that says the ending; directory is where KV.CNF was written.
std::string endingLine(PlainEnding ending, std::string_view directory);

}  // namespace kv
