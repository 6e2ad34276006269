#include <langinfo.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <span>
#include <string>

#include "answers/AnswersModes.h"
#include "flow/CommandLine.h"
#include "flow/Driver.h"
#include "flow/FailureReport.h"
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
  std::cerr << kv::unconfirmedLine("KV.CNF", unconfirmed) << '\n';
}

// What is said and written once the terminal is back: the status of the run.
int afterRun(const kv::Session& session, kv::ExitReason reason, const std::string& record) {
  if (session.unconfirmedWrite) warnUnconfirmed(*session.unconfirmedWrite);
  const int status = exitStatusOf(reason);
  if (record.empty() || !session.written) return status;
  return std::max(status, kv::recordRun(session.values, record, ".", std::cerr));
}

int run(kv::PosixTerminal& terminal, const std::string& record) {
  terminal.start();
  kv::Session session(terminal, ".");
  const kv::ExitReason reason = kv::runProgram(session);
  terminal.presentLast(session.console);
  terminal.restore();
  return afterRun(session, reason, record);
}

// The working directory by its full name, for plain mode's last line.
std::string workingDirectory() {
  std::error_code error;
  const std::filesystem::path directory = std::filesystem::current_path(error);
  return error ? std::string("the current directory") : directory.string();
}

// Plain mode: the same run, said in lines and answered in lines. Answers from a file are
// taken strictly: the run ends at the first line refused, or at the end of the input
// before KV.CNF is written, and says so on standard error.
int run(kv::PosixLineDevice& device, const std::string& record) {
  device.start();
  using Refusals = kv::PlainTerminal::Refusals;
  kv::PlainTerminal terminal(device,
                             device.inputIsTerminal() ? Refusals::AskAgain : Refusals::EndRun);
  kv::Session session(terminal, ".");
  const kv::ExitReason reason = kv::runProgram(session);
  terminal.finish(session.console, reason, session.written, workingDirectory());
  device.restore();
  const int status = afterRun(session, reason, record);
  if (terminal.answersFailure().empty()) return status;
  std::cerr << "kv-setup: " << terminal.answersFailure() << '\n';
  return 1;
}

// Runs the program and gives the terminal back on every way out; the exit status.
template <typename Device>
int runInTerminal(Device& terminal, const std::string& record) {
  try {
    return run(terminal, record);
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
int runAndEnd(Device& terminal, const std::string& record) {
  const int status = runInTerminal(terminal, record);
  if (const auto signal = terminal.endingSignal()) kv::endBySignal(*signal);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const kv::CommandLine command =
      kv::parseCommandLine(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
  switch (command.action) {
    case kv::CommandAction::Run:
      break;
    case kv::CommandAction::WriteFromAnswers:
      return kv::writeFromAnswers(command.file, STDIN_FILENO, ".", std::cerr);
    case kv::CommandAction::Check:
      return kv::checkConfig(command.file, STDIN_FILENO, ".", std::cerr);
    case kv::CommandAction::UsageError:
      std::cerr << command.message;
      return command.status;
    case kv::CommandAction::ShowHelp:
    case kv::CommandAction::ShowVersion:
      std::cout << command.message;
      return command.status;
  }
  const char* term = std::getenv("TERM");
  const kv::StandardStreams streams{::isatty(STDIN_FILENO) == 1, ::isatty(STDOUT_FILENO) == 1};
  if (command.plain || kv::choosesPlainMode(term ? term : "", streams)) {
    kv::PosixLineDevice device(STDIN_FILENO, STDOUT_FILENO);
    return runAndEnd(device, command.record);
  }
  if (const auto problem = kv::terminalProblem(kv::windowSizeOf(STDOUT_FILENO), streams)) {
    std::cerr << *problem << '\n';
    return 1;
  }
  if (const auto hint = kv::sshHint(std::getenv("SSH_CONNECTION"), std::getenv("SSH_TTY"), streams))
    std::cerr << *hint << '\n';
  kv::PosixTerminal terminal(setupFromEnvironment());
  return runAndEnd(terminal, command.record);
}
