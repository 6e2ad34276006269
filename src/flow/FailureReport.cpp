#include "flow/FailureReport.h"

#include <chrono>
#include <cstring>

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

Text reportLine(std::string_view message, std::string_view location) {
  Text line(message);
  line += " in module KV-SETUP at address ";
  line += location;
  return line;
}

std::string unconfirmedLine(std::string_view file, const UnconfirmedWrite& unconfirmed) {
  std::string line = "kv-setup: ";
  line += file;
  line += " was written but could not be confirmed on disk: ";
  line += std::strerror(unconfirmed.error);
  return line;
}

void reportErrorAndExit(Session& session, std::string_view message, std::string_view location) {
  Console& console = session.console;
  console.printPlain("\r\n" + reportLine(message, location) + "\r\n");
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
