#include "console/PosixTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <thread>

#include "console/ProgramExit.h"
#include "console/TerminalSignals.h"

namespace kv {

namespace {

constexpr std::string_view kAutowrapOff = "\x1b[?7l";
// Ctrl+L, the key users reach for when another program has written over the screen.
constexpr std::string_view kRedrawKey = "\x0c";
// The set-up undone in reverse: autowrap back on, attributes reset, cursor shown.
constexpr std::string_view kRestoreBytes = "\x1b[?7h\x1b[0m\x1b[?25h";

[[noreturn]] void throwSystemError(const char* operation) {
  throw TerminalError{errno, operation};
}

bool isTerminal(int descriptor) {
  return ::isatty(descriptor) == 1;
}

// The terminal whose modes the program changes: the keyboard's, or in scripted mode
// the screen's, so that keys typed meanwhile are not echoed into the picture.
int deviceOf(int input, int output) {
  if (isTerminal(input)) return input;
  return isTerminal(output) ? output : -1;
}

// Raw input without echo, but interrupt keys still raise their signals; output goes
// out unchanged, so a line feed only moves down.
termios rawModes(termios modes) {
  modes.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  modes.c_cflag |= CS8;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

}  // namespace

std::optional<WindowSize> windowSizeOf(int descriptor) {
  if (!isTerminal(descriptor)) return std::nullopt;
  winsize size{};
  // A serial line or a bare pseudo-terminal may not know its size: 0 by 0.
  if (::ioctl(descriptor, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
    return std::nullopt;
  return WindowSize{size.ws_col, size.ws_row};
}

PosixTerminal::PosixTerminal(TerminalSetup setup)
    : setup_(std::move(setup)),
      inputIsTerminal_(isTerminal(setup_.input)),
      interactive_(inputIsTerminal_ && isTerminal(setup_.output)),
      device_(deviceOf(setup_.input, setup_.output)),
      decoder_(setup_.escapeDelay),
      renderer_(setup_.glyphs, setup_.colours, setup_.abilities) {}

PosixTerminal::~PosixTerminal() {
  restore();
}

void PosixTerminal::start() {
  if (started_) return;
  if (device_ >= 0) {
    if (::tcgetattr(device_, &saved_) != 0) throwSystemError("tcgetattr");
    const termios raw = rawModes(saved_);
    if (::tcsetattr(device_, TCSADRAIN, &raw) != 0) throwSystemError("tcsetattr");
  }
  try {
    wakeUps_.open();
  } catch (const TerminalError&) {
    if (device_ >= 0) ::tcsetattr(device_, TCSADRAIN, &saved_);
    throw;
  }
  armTerminalSignals({device_, setup_.output, wakeUps_.writeEnd(), saved_, kRestoreBytes});
  started_ = true;
  writeAll(kAutowrapOff);
  fitWindow();
}

void PosixTerminal::restore() noexcept {
  if (!started_) return;
  started_ = false;
  restoreTerminal();
  disarmTerminalSignals();
}

std::optional<int> PosixTerminal::endingSignal() {
  return wakeUps_.endingSignal();
}

void PosixTerminal::present(const Console& screen) {
  shown_ = screen;
  // While the window is too small its notice stays; the screen comes back when it grows.
  if (!tooSmall_) draw();
}

void PosixTerminal::presentLast(const Console& screen) {
  if (!tooSmall_) return present(screen);
  Console emptied = screen;
  showExitScreen(emptied);
  shown_ = emptied;
  draw();
}

Key PosixTerminal::pollKey() {
  if (isScripted()) return readScriptedKey();
  readInput(0);
  decoder_.expire(setup_.clock());
  return takeKey();
}

Key PosixTerminal::waitKey() {
  if (isScripted()) return readScriptedKey();
  for (;;) {
    if (Key key = takeKey(); !key.empty()) return key;
    // What came meanwhile is read before a key's time runs out, so it still joins it.
    readInput(millisecondsUntilDeadline());
    decoder_.expire(setup_.clock());
  }
}

void PosixTerminal::discardKeys() {
  if (isScripted()) return;
  pollfd input{setup_.input, POLLIN, 0};
  std::array<char, 256> bytes;
  while (::poll(&input, 1, 0) > 0 && (input.revents & POLLIN) != 0 &&
         ::read(setup_.input, bytes.data(), bytes.size()) > 0) {
  }
  decoder_.clear();
}

void PosixTerminal::pause(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

// The next decoded key for the screens, or the empty key. Ctrl+L is answered here
// with the whole screen drawn anew, so no screen ever sees it; while the window is
// too small the keys wait.
Key PosixTerminal::takeKey() {
  while (!tooSmall_ && decoder_.hasKey()) {
    Key key = decoder_.takeKey();
    if (key != kRedrawKey) return key;
    fitWindow();
  }
  return {};
}

Key PosixTerminal::readScriptedKey() {
  // Keys already read still give way to a signal, as typed keys would.
  if (scriptedStart_ == scriptedEnd_)
    fillScripted();
  else
    takeSignalWakeUps();
  endIfSignalled();
  return Key(1, scripted_[scriptedStart_++]);
}

// Waits for more of the scripted input, watching the signals meanwhile.
void PosixTerminal::fillScripted() {
  for (;;) {
    endIfSignalled();
    const WakeUpPipe::Ready ready = wakeUps_.await(setup_.input, -1);
    if (ready.wakeUp) {
      takeSignalWakeUps();
      continue;
    }
    if (!ready.input) continue;
    const ssize_t count = ::read(setup_.input, scripted_.data(), scripted_.size());
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (count < 0) throwSystemError("read");
    if (count == 0) throw ProgramExit{ExitReason::InputExhausted};
    scriptedStart_ = 0;
    scriptedEnd_ = static_cast<std::size_t>(count);
    return;
  }
}

// Waits for input, a signal's wake-up or the timeout (-1: none), and decodes what came.
void PosixTerminal::readInput(int timeoutMilliseconds) {
  endIfSignalled();
  const WakeUpPipe::Ready ready = wakeUps_.await(setup_.input, timeoutMilliseconds);
  if (ready.wakeUp) {
    takeSignalWakeUps();
    endIfSignalled();
  }
  if (!ready.input) return;
  std::array<char, 256> bytes;
  const ssize_t count = ::read(setup_.input, bytes.data(), bytes.size());
  if (count == 0) throw ProgramExit{ExitReason::InputExhausted};  // the terminal hung up
  if (count < 0) {
    if (errno == EINTR || errno == EAGAIN) return;
    throwSystemError("read");
  }
  decoder_.feed({bytes.data(), static_cast<std::size_t>(count)}, arrivalTime());
}

// Bytes found waiting came at some moment since the wait began. While a key waits for
// the rest of itself they count as having come in time: on a busy machine the program
// may look only after the deadline, but the terminal sent the bytes together.
KeyDecoder::TimePoint PosixTerminal::arrivalTime() const {
  const auto now = setup_.clock();
  const auto deadline = decoder_.deadline();
  if (deadline && now >= *deadline) return *deadline - KeyDecoder::TimePoint::duration(1);
  return now;
}

int PosixTerminal::millisecondsUntilDeadline() const {
  const auto deadline = decoder_.deadline();
  if (!deadline) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - setup_.clock());
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX));
}

void PosixTerminal::endIfSignalled() const {
  if (wakeUps_.isEnding()) throw ProgramExit{ExitReason::Interrupted};
}

void PosixTerminal::takeSignalWakeUps() {
  const WakeUpPipe::WakeUps wakeUps = wakeUps_.collect();
  if (wakeUps.suspend)
    suspendAndResume();
  else if (wakeUps.redraw)
    fitWindow();
}

// Gives the terminal back to the shell while stopped, and takes it again after;
// start() repaints everything, since the shell has written over the screen.
void PosixTerminal::suspendAndResume() {
  restore();
  ::raise(SIGTSTP);
  start();
}

// Measures the window and shows the screen in full, or the notice when it is too small.
void PosixTerminal::fitWindow() {
  size_ = windowSizeOf(setup_.output);
  tooSmall_ = !screenFits(size_);
  renderer_.invalidate();
  if (tooSmall_)
    writeAll(renderer_.renderNotice(*size_));
  else if (shown_)
    draw();
}

void PosixTerminal::draw() {
  renderer_.showRows(shownRowsFor(size_, shown_->visibleRow()));
  writeAll(renderer_.render(*shown_));
}

void PosixTerminal::writeAll(std::string_view bytes) {
  if (!writeAllBytes(setup_.output, bytes)) throwSystemError("write");
}

}  // namespace kv
