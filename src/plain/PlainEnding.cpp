/*
 * Maps why a plain-mode run stopped, and whether KV.CNF was written, to a PlainEnding with
 * endingOf, then turns that ending into the single closing line with endingLine.
 */
#include "plain/PlainEnding.h"

#include "plain/PlainWords.h"

namespace kv {

PlainEnding endingOf(ExitReason reason, bool written) {
  switch (reason) {
    case ExitReason::Restored:
      // Only a restored exit tells a written file from an unwritten one.
      return written ? PlainEnding::Written : PlainEnding::NotWritten;
    case ExitReason::InputExhausted:
      return PlainEnding::InputEnded;
    case ExitReason::Reported:
      return PlainEnding::WriteFailed;
    case ExitReason::Interrupted:
      break;
  }
  // Interrupted breaks out to here, as would any reason the switch does not list.
  return PlainEnding::Interrupted;
}

std::string endingLine(PlainEnding ending, std::string_view directory) {
  switch (ending) {
    case PlainEnding::Written:
      // sayable turns control bytes in the directory into question marks.
      return "KV.CNF written in " + sayable(directory) + ".";
    case PlainEnding::NotWritten:
      return "Ended without writing KV.CNF.";
    case PlainEnding::InputEnded:
      return "The input ended; KV.CNF was not written.";
    case PlainEnding::WriteFailed:
      return "KV.CNF could not be written.";
    case PlainEnding::Interrupted:
      break;
  }
  return "Interrupted; KV.CNF was not written.";
}

}  // namespace kv
