#include "console/PosixLineDevice.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <thread>

#include "console/ProgramExit.h"
#include "console/TerminalError.h"
#include "console/TerminalSignals.h"

namespace kv {

namespace {

[[noreturn]] void throwSystemError(const char* operation) {
  throw TerminalError{errno, operation};
}

// The terminal's own line editing: whole lines with echo, Enter ending a line, the
// interrupt keys raising their signals, and a line feed starting a new line on output.
termios lineModes(termios modes) {
  modes.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN;
  modes.c_iflag |= ICRNL;
  modes.c_iflag &= ~static_cast<tcflag_t>(INLCR | IGNCR);
  modes.c_oflag |= OPOST | ONLCR;
  return modes;
}

}  // namespace

PosixLineDevice::PosixLineDevice(int input, int output)
    : input_(input),
      output_(output),
      inputIsTerminal_(::isatty(input) == 1),
      interactive_(inputIsTerminal_ && ::isatty(output) == 1) {}

PosixLineDevice::~PosixLineDevice() {
  restore();
}

void PosixLineDevice::start() {
  if (started_) return;
  if (inputIsTerminal_) {
    if (::tcgetattr(input_, &saved_) != 0) throwSystemError("tcgetattr");
    const termios modes = lineModes(saved_);
    if (::tcsetattr(input_, TCSADRAIN, &modes) != 0) throwSystemError("tcsetattr");
  }
  try {
    wakeUps_.open();
  } catch (const TerminalError&) {
    if (inputIsTerminal_) ::tcsetattr(input_, TCSADRAIN, &saved_);
    throw;
  }
  // No restoring bytes: plain mode never sent any.
  armTerminalSignals({inputIsTerminal_ ? input_ : -1, output_, wakeUps_.writeEnd(), saved_, {}});
  started_ = true;
}

void PosixLineDevice::restore() noexcept {
  if (!started_) return;
  started_ = false;
  restoreTerminal();
  disarmTerminalSignals();
}

std::optional<int> PosixLineDevice::endingSignal() {
  return wakeUps_.endingSignal();
}

std::optional<AnswerLine> PosixLineDevice::readLine() {
  splitter_.next();
  for (;;) {
    if (start_ < end_) {
      start_ += splitter_.take({bytes_.data() + start_, end_ - start_});
      if (splitter_.complete()) return splitter_.line();
    } else if (ended_ || !readMore()) {
      ended_ = true;
      // A last line without its line end still counts.
      if (splitter_.started()) return splitter_.line();
      return std::nullopt;
    }
  }
}

void PosixLineDevice::write(std::string_view lines) {
  if (!writeAllBytes(output_, lines)) throwSystemError("write");
}

void PosixLineDevice::discardInput() {
  if (!inputIsTerminal_) return;  // an answers file keeps its lines
  ::tcflush(input_, TCIFLUSH);
  start_ = end_ = 0;
  splitter_.next();
}

void PosixLineDevice::pause(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

// Blocks in poll() until input or a signal's wake-up; false at the end of the input.
bool PosixLineDevice::readMore() {
  for (;;) {
    if (wakeUps_.isEnding()) throw ProgramExit{ExitReason::Interrupted};
    const WakeUpPipe::Ready ready = wakeUps_.await(input_, -1);
    if (ready.wakeUp) {
      takeWakeUps();
      continue;
    }
    if (!ready.input) continue;
    const ssize_t count = ::read(input_, bytes_.data(), bytes_.size());
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (count < 0) throwSystemError("read");
    start_ = 0;
    end_ = static_cast<std::size_t>(count);
    return count > 0;
  }
}

// Suspends at once for a suspend; an ending signal is kept. A new window size or a
// continue changes nothing for lines.
void PosixLineDevice::takeWakeUps() {
  if (wakeUps_.collect().suspend && !wakeUps_.isEnding()) suspendAndResume();
}

// Gives the terminal back to the shell while stopped, and takes it again after.
void PosixLineDevice::suspendAndResume() {
  restore();
  ::raise(SIGTSTP);
  start();
}

}  // namespace kv
