/*
 * Carries the terminal's life cycle. start saves the device's modes, sets the running modes, opens
 * the wake-up pipe and arms the handlers; restore gives the terminal back once, then disarms.
 * await polls the input and the wake-up pipe together and reads bytes only when the input is
 * ready. Signals go to takeWakeUps, which suspends by restoring, raising SIGTSTP and starting
 * again. started_ guards both start and restore, so either may be called again.
 */
#include "posix/TerminalStreams.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <thread>

#include "posix/SystemError.h"
#include "posix/TerminalSignals.h"

namespace kv {

namespace {

// Compares the byte with the running modes' interrupt, quit and suspend characters, in that order.
std::optional<int> signalOfCharacter(const termios& modes, char byte) {
  const auto code = static_cast<cc_t>(byte);
  if (code == modes.c_cc[VINTR]) return SIGINT;
  if (code == modes.c_cc[VQUIT]) return SIGQUIT;
  if (code == modes.c_cc[VSUSP]) return SIGTSTP;
  return std::nullopt;
}

}  // namespace

TerminalStreams::TerminalStreams(int input, int output, int device, Modes modes,
                                 std::string_view restoreBytes)
    : input_(input),
      output_(output),
      device_(device),
      modes_(modes),
      restoreBytes_(restoreBytes),
      inputIsTerminal_(::isatty(input) == 1),
      interactive_(inputIsTerminal_ && ::isatty(output) == 1) {}

TerminalStreams::~TerminalStreams() {
  restore();
}

void TerminalStreams::start() {
  if (started_) return;
  if (device_ >= 0) {
    if (::tcgetattr(device_, &saved_) != 0) throwSystemError("tcgetattr");
    running_ = modes_(saved_);
    if (::tcsetattr(device_, TCSADRAIN, &running_) != 0) throwSystemError("tcsetattr");
  }
  // The handlers are not armed yet when the pipe fails, so the saved modes are put back here by
  // hand before the error goes on.
  try {
    wakeUps_.open();
  } catch (const SystemError&) {
    if (device_ >= 0) ::tcsetattr(device_, TCSADRAIN, &saved_);
    throw;
  }
  armTerminalSignals({device_, output_, wakeUps_.writeEnd(), saved_, restoreBytes_});
  started_ = true;
}

void TerminalStreams::restore() noexcept {
  if (!started_) return;
  // started_ is cleared first, so a second call, or the destructor after one, does nothing.
  started_ = false;
  restoreTerminal();
  disarmTerminalSignals();
}

std::optional<int> TerminalStreams::endingSignal() {
  return wakeUps_.endingSignal();
}

TerminalStreams::Arrival TerminalStreams::await(std::span<char> buffer, std::size_t& count,
                                                int timeoutMilliseconds) {
  count = 0;
  // Once an ending signal is known, no more input is read; every later call reports Ending.
  if (isEnding()) return Arrival::Ending;
  const WakeUpPipe::Ready ready = wakeUps_.await(input_, timeoutMilliseconds);
  if (ready.wakeUp) return takeWakeUps();
  if (!ready.input) return Arrival::Nothing;
  const ssize_t read = ::read(input_, buffer.data(), buffer.size());
  if (read < 0 && (errno == EINTR || errno == EAGAIN)) return Arrival::Nothing;
  if (read < 0) throwSystemError("read");
  if (read == 0) return Arrival::EndOfInput;
  count = static_cast<std::size_t>(read);
  return Arrival::Input;
}

// An ending signal outweighs everything that came with it: there is no point in
// stopping a run that is to end.
TerminalStreams::Arrival TerminalStreams::takeWakeUps() {
  const WakeUpPipe::WakeUps wakeUps = wakeUps_.collect();
  if (isEnding()) return Arrival::Ending;
  if (wakeUps.suspend) {
    // The terminal is given back first: disarming puts SIGTSTP's previous action back, and if that
    // is the default the raise stops the process. start runs when it continues and reads the modes
    // afresh.
    restore();
    ::raise(SIGTSTP);
    start();
    return Arrival::Resumed;
  }
  return wakeUps.redraw ? Arrival::Redraw : Arrival::Nothing;
}

void TerminalStreams::write(std::string_view bytes) {
  if (!writeAllBytes(output_, bytes)) throwSystemError("write");
}

void TerminalStreams::setRestoreBytes(std::string_view bytes) {
  restoreBytes_ = bytes;
  if (started_) kv::setRestoreBytes(bytes);
}

bool TerminalStreams::sendSignalOfKey(char byte) {
  // Without a device, with signals off in the running modes, or for the disabled-character byte,
  // nothing is sent.
  if (device_ < 0 || (running_.c_lflag & ISIG) == 0 || byte == _POSIX_VDISABLE) return false;
  const std::optional<int> signal = signalOfCharacter(running_, byte);
  if (!signal) return false;
  // The terminal signals its foreground process group; where that is not the
  // program's (a terminal it does not control), the program alone.
  if (::tcgetpgrp(device_) == ::getpgrp())
    ::kill(0, *signal);
  else
    ::raise(*signal);
  return true;
}

void TerminalStreams::pause(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

}  // namespace kv
