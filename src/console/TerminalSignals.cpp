#include "console/TerminalSignals.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace kv {

namespace {

// A signal handler can reach nothing but process-wide state: this is the one place
// the program keeps any. Written only while the handlers are not installed.
SignalTargets gTargets{};
volatile std::sig_atomic_t gArmed = 0;

constexpr std::array<int, 4> kFatalSignals = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
constexpr std::array<int, 3> kEventSignals = {SIGTSTP, SIGCONT, SIGWINCH};
std::array<struct sigaction, kFatalSignals.size() + kEventSignals.size()> gPrevious{};

// Only async-signal-safe calls: precomputed bytes, write, tcsetattr, raise.
void restoreOnFatalSignal(int signal) {
  const int savedErrno = errno;
  if (gArmed) {
    gArmed = 0;
    [[maybe_unused]] const auto written =
        ::write(gTargets.output, gTargets.restoreBytes.data(), gTargets.restoreBytes.size());
    ::tcsetattr(gTargets.device, TCSANOW, &gTargets.saved);
  }
  errno = savedErrno;
  // The handler was reset on entry: the signal now ends the process as it would have.
  ::raise(signal);
}

void forwardEvent(int signal) {
  const int savedErrno = errno;
  const char event = static_cast<char>(signal == SIGTSTP   ? SignalEvent::Suspend
                                       : signal == SIGCONT ? SignalEvent::Continue
                                                           : SignalEvent::Resize);
  [[maybe_unused]] const auto written = ::write(gTargets.wake, &event, 1);
  errno = savedErrno;
}

void install(int signal, void (*handler)(int), int flags, struct sigaction& previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, &previous);
}

}  // namespace

void armTerminalSignals(const SignalTargets& targets) {
  disarmTerminalSignals();
  gTargets = targets;
  gArmed = 1;
  std::size_t slot = 0;
  for (const int signal : kFatalSignals)
    install(signal, restoreOnFatalSignal, SA_RESETHAND, gPrevious[slot++]);
  for (const int signal : kEventSignals)
    install(signal, forwardEvent, SA_RESTART, gPrevious[slot++]);
}

void disarmTerminalSignals() {
  if (!gArmed) return;
  std::size_t slot = 0;
  for (const int signal : kFatalSignals) ::sigaction(signal, &gPrevious[slot++], nullptr);
  for (const int signal : kEventSignals) ::sigaction(signal, &gPrevious[slot++], nullptr);
  gArmed = 0;
}

}  // namespace kv
