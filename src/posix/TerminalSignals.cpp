#include "posix/TerminalSignals.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>

namespace kv {

namespace {

// A signal handler can reach nothing but process-wide state: this is the one place
// the program keeps any. The targets are written only while no handler is installed.
SignalTargets gTargets{};
std::atomic<bool> gRestoreOwed{false};
// The restoring bytes in two slots: a change goes into the slot not in use, then the
// index moves, so a handler that strikes meanwhile writes the old bytes whole.
std::array<std::string_view, 2> gRestoreBytes{};
std::atomic<unsigned> gRestoreSlot{0};
bool gInstalled = false;
std::terminate_handler gPreviousTerminate = nullptr;

constexpr std::array<int, 7> kForwardedSignals = {SIGTSTP, SIGCONT, SIGWINCH, SIGINT,
                                                  SIGQUIT, SIGTERM, SIGHUP};
// Signals after which the process cannot go on; a broken output pipe is one of them.
constexpr std::array<int, 6> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGPIPE};
std::array<struct sigaction, kForwardedSignals.size() + kCrashSignals.size()> gPrevious{};

// A crash from a stack overflow has no stack left to run its handler on.
alignas(16) std::array<char, 64 * 1024> gCrashStack{};

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<unsigned>::is_always_lock_free,
              "restoreTerminal runs in signal handlers");

struct sigaction& previousAction(int signal) {
  std::size_t slot = 0;
  for (const int forwarded : kForwardedSignals) {
    if (forwarded == signal) return gPrevious[slot];
    ++slot;
  }
  for (const int crash : kCrashSignals) {
    if (crash == signal) return gPrevious[slot];
    ++slot;
  }
  return gPrevious[0];  // not reached: only the signals above are handled
}

void forwardSignal(int signal) {
  const int savedErrno = errno;
  const char number = static_cast<char>(signal);
  [[maybe_unused]] const auto written = ::write(gTargets.wake, &number, 1);
  errno = savedErrno;
}

// The emergency restore, then whatever would have happened without this handler:
// a fault recurs when the handler returns, a sent signal is sent again.
void restoreOnCrash(int signal, siginfo_t* info, void*) {
  const int savedErrno = errno;
  restoreTerminal();
  ::sigaction(signal, &previousAction(signal), nullptr);
  if (info == nullptr || info->si_code <= 0) ::raise(signal);
  errno = savedErrno;
}

void restoreOnTerminate() {
  restoreTerminal();
  if (gPreviousTerminate != nullptr) gPreviousTerminate();
  std::abort();
}

void useCrashStack() {
  stack_t current{};
  if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) return;
  stack_t crash{};
  crash.ss_sp = gCrashStack.data();
  crash.ss_size = gCrashStack.size();
  ::sigaltstack(&crash, nullptr);
}

// A signal the shell told the program to ignore (as for a job started in the
// background) stays ignored; a new window size and a continue always matter.
void installForwarding(int signal) {
  struct sigaction& previous = previousAction(signal);
  ::sigaction(signal, nullptr, &previous);
  if (previous.sa_handler == SIG_IGN && signal != SIGWINCH && signal != SIGCONT) return;
  struct sigaction action {};
  action.sa_handler = forwardSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

void installCrashRestore(int signal) {
  struct sigaction action {};
  action.sa_sigaction = restoreOnCrash;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, &previousAction(signal));
}

}  // namespace

SignalEvent eventOf(int signal) {
  switch (signal) {
    case SIGTSTP:
      return SignalEvent::Suspend;
    case SIGCONT:
    case SIGWINCH:
      return SignalEvent::Redraw;
    default:
      return SignalEvent::End;
  }
}

void armTerminalSignals(const SignalTargets& targets) {
  disarmTerminalSignals();
  gTargets = targets;
  gRestoreBytes[gRestoreSlot] = targets.restoreBytes;
  gRestoreOwed = true;
  useCrashStack();
  for (const int signal : kForwardedSignals) installForwarding(signal);
  for (const int signal : kCrashSignals) installCrashRestore(signal);
  gPreviousTerminate = std::set_terminate(restoreOnTerminate);
  gInstalled = true;
}

void disarmTerminalSignals() {
  if (!gInstalled) return;
  gInstalled = false;
  for (const int signal : kForwardedSignals) ::sigaction(signal, &previousAction(signal), nullptr);
  for (const int signal : kCrashSignals) ::sigaction(signal, &previousAction(signal), nullptr);
  std::set_terminate(gPreviousTerminate);
}

void setRestoreBytes(std::string_view bytes) noexcept {
  const unsigned unused = 1 - gRestoreSlot;
  gRestoreBytes[unused] = bytes;
  gRestoreSlot = unused;
}

void restoreTerminal() noexcept {
  if (!gRestoreOwed.exchange(false)) return;
  writeAllBytes(gTargets.output, gRestoreBytes[gRestoreSlot]);
  if (gTargets.device >= 0) ::tcsetattr(gTargets.device, TCSADRAIN, &gTargets.saved);
}

bool writeAllBytes(int descriptor, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd ready{descriptor, POLLOUT, 0};
      ::poll(&ready, 1, -1);
    } else if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

void endBySignal(int signal) {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  ::sigaction(signal, &byDefault, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  std::_Exit(128 + signal);  // a signal whose default is not to end the process
}

}  // namespace kv
