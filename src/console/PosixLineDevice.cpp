#include "console/PosixLineDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <thread>

#include "console/PosixTerminal.h"
#include "console/ProgramExit.h"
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
  for (const int end : wakePipe_)
    if (end >= 0) ::close(end);
}

void PosixLineDevice::start() {
  if (started_) return;
  if (inputIsTerminal_) {
    if (::tcgetattr(input_, &saved_) != 0) throwSystemError("tcgetattr");
    const termios modes = lineModes(saved_);
    if (::tcsetattr(input_, TCSADRAIN, &modes) != 0) throwSystemError("tcsetattr");
  }
  if (wakePipe_[0] < 0 && ::pipe2(wakePipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    const int error = errno;
    if (inputIsTerminal_) ::tcsetattr(input_, TCSADRAIN, &saved_);
    throw TerminalError{error, "pipe"};
  }
  // No restoring bytes: plain mode never sent any.
  armTerminalSignals({inputIsTerminal_ ? input_ : -1, output_, wakePipe_[1], saved_, {}});
  started_ = true;
}

void PosixLineDevice::restore() noexcept {
  if (!started_) return;
  started_ = false;
  restoreTerminal();
  disarmTerminalSignals();
}

std::optional<int> PosixLineDevice::endingSignal() {
  if (!endingSignal_ && wakePipe_[0] >= 0) takeWakeUps();
  return endingSignal_;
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
    if (endingSignal_) throw ProgramExit{ExitReason::Interrupted};
    std::array<pollfd, 2> ready{{{input_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}}};
    if (::poll(ready.data(), ready.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throwSystemError("poll");
    }
    if ((ready[1].revents & POLLIN) != 0) {
      takeWakeUps();
      continue;
    }
    if ((ready[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    const ssize_t count = ::read(input_, bytes_.data(), bytes_.size());
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (count < 0) throwSystemError("read");
    start_ = 0;
    end_ = static_cast<std::size_t>(count);
    return count > 0;
  }
}

// Empties the wake-up pipe: suspends at once for a suspend, keeps an ending signal.
// A new window size or a continue changes nothing for lines.
void PosixLineDevice::takeWakeUps() {
  bool suspend = false;
  std::array<char, 32> numbers;
  ssize_t count = 0;
  while ((count = ::read(wakePipe_[0], numbers.data(), numbers.size())) > 0)
    for (const char number : std::string_view(numbers.data(), static_cast<std::size_t>(count))) {
      const SignalEvent event = eventOf(number);
      if (event == SignalEvent::Suspend) suspend = true;
      if (event == SignalEvent::End && !endingSignal_) endingSignal_ = number;
    }
  if (suspend && !endingSignal_) suspendAndResume();
}

// Gives the terminal back to the shell while stopped, and takes it again after.
void PosixLineDevice::suspendAndResume() {
  restore();
  ::raise(SIGTSTP);
  start();
}

}  // namespace kv
