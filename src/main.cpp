#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "console/PosixTerminal.h"
#include "console/TerminalEnvironment.h"
#include "flow/Driver.h"

namespace {

// The codeset of the user's locale; the program itself keeps the "C" locale.
std::string localeCodeset() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) return {};
  std::string codeset = ::nl_langinfo(CODESET);
  std::setlocale(LC_CTYPE, "C");
  return codeset;
}

std::optional<kv::WindowSize> windowSize(int output) {
  if (::isatty(output) != 1) return std::nullopt;
  winsize size{};
  if (::ioctl(output, TIOCGWINSZ, &size) != 0) return std::nullopt;
  return kv::WindowSize{size.ws_col, size.ws_row};
}

int run(kv::PosixTerminal& terminal) {
  terminal.start();
  kv::Session session(terminal, ".");
  kv::runProgram(session);
  terminal.present(session.console);
  terminal.restore();
  return 0;
}

}  // namespace

int main() {
  const char* term = std::getenv("TERM");
  if (const auto problem = kv::terminalProblem(term ? term : "", windowSize(STDOUT_FILENO))) {
    std::cerr << *problem << '\n';
    return 1;
  }
  kv::TerminalSetup setup;
  setup.glyphs = kv::glyphSetFor(localeCodeset());
  setup.escapeDelay = kv::escapeDelayFrom(std::getenv("ESCDELAY"));
  kv::PosixTerminal terminal(setup);
  try {
    return run(terminal);
  } catch (const kv::TerminalError& failure) {
    terminal.restore();
    std::cerr << "kv-setup: " << failure.operation << ": " << std::strerror(failure.error) << '\n';
  } catch (const std::exception& failure) {
    terminal.restore();
    std::cerr << "kv-setup: " << failure.what() << '\n';
  }
  return 1;
}
