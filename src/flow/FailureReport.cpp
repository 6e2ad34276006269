#include "flow/FailureReport.h"

#include <chrono>

#include "console/KeyWaits.h"
#include "console/ProgramExit.h"

namespace kv {

namespace {
// Long enough that a key held down when the failure happened is not taken as the answer.
constexpr std::chrono::milliseconds kPauseBeforeWait{500};

// Whatever ends the wait (a key, an interrupt, the end of the input) ends the run as a
// reported failure, so that the report stays on the screen and the status says so.
void awaitKeyKeepingReport(Session& session) {
  try {
    waitAnyKey(session.console, session.terminal);
  } catch (const ProgramExit&) {
  }
}

}  // namespace

void reportErrorAndExit(Session& session, std::string_view message, std::string_view location) {
  Console& console = session.console;
  Text line = "\r\n";
  line += message;
  line += " in module KV-SETUP at address ";
  line += location;
  line += "\r\n";
  console.printPlain(line);
  if (session.terminal.isInteractive()) {
    console.printPlain("\r\nHit any key to return to system");
    session.terminal.present(console);
    session.terminal.pause(kPauseBeforeWait);
    awaitKeyKeepingReport(session);
    console.printPlain("\r\n");
  }
  throw ProgramExit{ExitReason::Reported};
}

}  // namespace kv
