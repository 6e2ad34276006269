#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <span>
#include <string>

#include "flow/CommandLine.h"
#include "flow/Driver.h"
#include "plain/PlainTerminal.h"
#include "plain/PosixLineDevice.h"
#include "posix/SystemError.h"
#include "posix/TerminalSignals.h"
#include "terminal/PosixTerminal.h"
#include "terminal/TerminalEnvironment.h"
#include "terminal/Terminfo.h"

namespace {

// The codeset of the user's locale; the program itself keeps the "C" locale.
std::string localeCodeset() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) return {};
  std::string codeset = ::nl_langinfo(CODESET);
  std::setlocale(LC_CTYPE, "C");
  return codeset;
}

kv::TerminalSetup setupFromEnvironment() {
  kv::TerminalSetup setup;
  setup.glyphs = kv::glyphSetFor(localeCodeset());
  setup.colours = kv::colourModeFrom(std::getenv("NO_COLOR"));
  setup.escapeDelay = kv::escapeDelayFrom(std::getenv("ESCDELAY"));
  setup.asksKeyboardProtocol = kv::asksKeyboardProtocol(std::getenv("KV_SETUP_NO_KEYBOARD_QUERY"));
  setup.abilities = kv::abilitiesFor(kv::terminfoAbilities(std::getenv("TERM"), STDOUT_FILENO),
                                     std::getenv("TMUX"), std::getenv("STY"));
  return setup;
}

// After the failure report the status says the file was not written.
int exitStatusOf(kv::ExitReason reason) {
  return reason == kv::ExitReason::Reported ? 1 : 0;
}

// Told once the terminal is back, where it stays readable after the screen is gone.
void warnUnconfirmed(const kv::UnconfirmedWrite& unconfirmed) {
  std::cerr << "kv-setup: KV.CNF was written but could not be confirmed on disk: "
            << std::strerror(unconfirmed.error) << '\n';
}

int run(kv::PosixTerminal& terminal) {
  terminal.start();
  kv::Session session(terminal, ".");
  const kv::ExitReason reason = kv::runProgram(session);
  terminal.presentLast(session.console);
  terminal.restore();
  if (session.unconfirmedWrite) warnUnconfirmed(*session.unconfirmedWrite);
  return exitStatusOf(reason);
}

// Plain mode: the same run, said in lines and answered in lines.
int run(kv::PosixLineDevice& device) {
  device.start();
  kv::PlainTerminal terminal(device);
  kv::Session session(terminal, ".");
  const kv::ExitReason reason = kv::runProgram(session);
  terminal.finish(session.console);
  device.restore();
  if (session.unconfirmedWrite) warnUnconfirmed(*session.unconfirmedWrite);
  return exitStatusOf(reason);
}

// Runs the program and gives the terminal back on every way out; the exit status.
template <typename Device>
int runInTerminal(Device& terminal) {
  try {
    return run(terminal);
  } catch (const kv::SystemError& failure) {
    terminal.restore();
    std::cerr << "kv-setup: " << failure.operation << ": " << std::strerror(failure.error) << '\n';
  } catch (const std::exception& failure) {
    terminal.restore();
    std::cerr << "kv-setup: " << failure.what() << '\n';
  }
  return 1;
}

// A signal that asked the run to end ends the process too, once the terminal is back,
// so the shell and any calling script see it.
template <typename Device>
int runAndEnd(Device& terminal) {
  const int status = runInTerminal(terminal);
  if (const auto signal = terminal.endingSignal()) kv::endBySignal(*signal);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const kv::CommandLine command =
      kv::parseCommandLine(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
  if (command.action != kv::CommandAction::Run) {
    (command.action == kv::CommandAction::UsageError ? std::cerr : std::cout) << command.message;
    return command.status;
  }
  const char* term = std::getenv("TERM");
  const kv::StandardStreams streams{::isatty(STDIN_FILENO) == 1, ::isatty(STDOUT_FILENO) == 1};
  if (command.plain || kv::choosesPlainMode(term ? term : "", streams)) {
    kv::PosixLineDevice device(STDIN_FILENO, STDOUT_FILENO);
    return runAndEnd(device);
  }
  if (const auto problem = kv::terminalProblem(kv::windowSizeOf(STDOUT_FILENO), streams)) {
    std::cerr << *problem << '\n';
    return 1;
  }
  kv::PosixTerminal terminal(setupFromEnvironment());
  return runAndEnd(terminal);
}
