#include "terminal/PosixTerminal.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "console/ProgramExit.h"

namespace kv {

namespace {

constexpr std::string_view kAutowrapOff = "\x1b[?7l";
// Ctrl+L, the key users reach for when another program has written over the screen.
constexpr std::string_view kRedrawKey = "\x0c";
// The set-up undone in reverse: autowrap back on, attributes reset, cursor shown.
constexpr std::string_view kRestoreBytes = "\x1b[?7h\x1b[0m\x1b[?25h";
// The keyboard protocol's flags asked for, then the primary device attributes, which
// every terminal answers: a flags answer that comes first says it speaks the protocol.
constexpr std::string_view kKeyboardQuestion = "\x1b[?u\x1b[c";
// Pushes "disambiguate escape codes" on the terminal's stack of keyboard modes; the pop
// gives back whatever mode the terminal was in, and comes first on the way out.
constexpr std::string_view kKeyboardPush = "\x1b[>1u";
constexpr std::string_view kRestoreBytesWithPop = "\x1b[<u\x1b[?7h\x1b[0m\x1b[?25h";
static_assert(kRestoreBytesWithPop.ends_with(kRestoreBytes));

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

PosixTerminal::PosixTerminal(TerminalSetup setup)
    : setup_(std::move(setup)),
      streams_(setup_.input, setup_.output, deviceOf(setup_.input, setup_.output), rawModes,
               kRestoreBytes),
      decoder_(setup_.escapeDelay),
      renderer_(setup_.glyphs, setup_.colours, setup_.abilities),
      protocol_(setup_.asksKeyboardProtocol ? KeyboardProtocol::NotAsked
                                            : KeyboardProtocol::Absent) {}

void PosixTerminal::start() {
  if (streams_.isStarted()) return;
  streams_.start();
  takeOver();
}

// The program's own settings on the output, and the whole screen drawn anew: at start,
// and after a suspend, since the shell has written over the screen meanwhile.
void PosixTerminal::takeOver() {
  streams_.write(kAutowrapOff);
  if (protocol_ == KeyboardProtocol::On) streams_.write(kKeyboardPush);
  fitWindow();
}

void PosixTerminal::present(const Console& screen) {
  show(screen);
  askKeyboardProtocol();
}

// Nothing is asked here: an answer that came after the way out would be typed into
// the shell.
void PosixTerminal::presentLast(const Console& screen) {
  if (!tooSmall_) return show(screen);
  Console emptied = screen;
  showExitScreen(emptied);
  shown_ = emptied;
  draw();
}

void PosixTerminal::show(const Console& screen) {
  shown_ = screen;
  // While the window is too small its notice stays; the screen comes back when it grows.
  if (!tooSmall_) draw();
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

// What waits is read through the decoder all the same: the terminal's answers and the
// signal keys among it still count.
void PosixTerminal::discardKeys() {
  if (isScripted()) return;
  pollfd input{setup_.input, POLLIN, 0};
  std::array<char, 256> bytes;
  ssize_t count = 0;
  while (::poll(&input, 1, 0) > 0 && (input.revents & POLLIN) != 0 &&
         (count = ::read(setup_.input, bytes.data(), bytes.size())) > 0) {
    decoder_.feed({bytes.data(), static_cast<std::size_t>(count)}, setup_.clock());
    takeAnswers();
  }
  while (decoder_.hasKey())
    if (const Key key = decoder_.takeKey(); key.size() == 1) streams_.sendSignalOfKey(key[0]);
  decoder_.clear();
}

// The next decoded key for the screens, or the empty key. Ctrl+L is answered here
// with the whole screen drawn anew, so no screen ever sees it; while the window is
// too small the keys wait. A key that stands for the interrupt, quit or suspend
// character (from a terminal that reports keys as sequences) raises its signal, which
// the next wait acts on.
Key PosixTerminal::takeKey() {
  while (!tooSmall_ && decoder_.hasKey()) {
    Key key = decoder_.takeKey();
    if (key == kRedrawKey)
      fitWindow();
    else if (key.size() == 1 && streams_.sendSignalOfKey(key[0]))
      return {};
    else
      return key;
  }
  return {};
}

Key PosixTerminal::readScriptedKey() {
  // Keys already read still give way to a signal, as typed keys would.
  if (scriptedStart_ == scriptedEnd_)
    fillScripted();
  else
    actOn(streams_.takeWakeUps());
  return Key(1, scripted_[scriptedStart_++]);
}

// Waits for more of the scripted input, watching the signals meanwhile.
void PosixTerminal::fillScripted() {
  std::size_t count = 0;
  while (!actOn(streams_.await(scripted_, count, -1))) {
  }
  scriptedStart_ = 0;
  scriptedEnd_ = count;
}

// Waits for input, a signal's wake-up or the timeout (-1: none), and decodes what came.
void PosixTerminal::readInput(int timeoutMilliseconds) {
  std::array<char, 256> bytes;
  std::size_t count = 0;
  if (!actOn(streams_.await(bytes, count, timeoutMilliseconds))) return;
  decoder_.feed({bytes.data(), count}, arrivalTime());
  takeAnswers();
}

bool PosixTerminal::actOn(TerminalStreams::Arrival arrival) {
  switch (arrival) {
    case TerminalStreams::Arrival::Input:
      return true;
    case TerminalStreams::Arrival::EndOfInput:  // scripted input ran out, or a hang-up
      throw ProgramExit{ExitReason::InputExhausted};
    case TerminalStreams::Arrival::Ending:
      throw ProgramExit{ExitReason::Interrupted};
    case TerminalStreams::Arrival::Resumed:
      takeOver();
      break;
    case TerminalStreams::Arrival::Redraw:
      fitWindow();
      break;
    case TerminalStreams::Arrival::Nothing:
      break;
  }
  return false;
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

// Measures the window and shows the screen in full, or the notice when it is too small.
void PosixTerminal::fitWindow() {
  size_ = windowSizeOf(setup_.output);
  tooSmall_ = !screenFits(size_);
  renderer_.invalidate();
  if (tooSmall_)
    streams_.write(renderer_.renderNotice(*size_));
  else if (shown_)
    draw();
}

void PosixTerminal::draw() {
  renderer_.showRows(shownRowsFor(size_, shown_->visibleRow()));
  streams_.write(renderer_.render(*shown_));
}

// Once, after the first frame and only at a terminal: scripted input has no terminal to
// answer, and the answer would be read as keys.
void PosixTerminal::askKeyboardProtocol() {
  if (protocol_ != KeyboardProtocol::NotAsked) return;
  if (!streams_.isInteractive()) {
    protocol_ = KeyboardProtocol::Absent;
    return;
  }
  streams_.write(kKeyboardQuestion);
  protocol_ = KeyboardProtocol::Asked;
}

// The answers come among the keys, whenever the terminal sends them; a terminal that
// never answers is simply left as it is.
void PosixTerminal::takeAnswers() {
  while (const auto answer = decoder_.takeAnswer()) {
    if (protocol_ != KeyboardProtocol::Asked) continue;
    if (*answer == TerminalAnswer::KeyboardFlags)
      pushKeyboardProtocol();
    else
      protocol_ = KeyboardProtocol::Absent;
  }
}

// The pop joins the restoring bytes before the push goes out, so that no way out, a
// crash included, can leave the terminal in the protocol.
void PosixTerminal::pushKeyboardProtocol() {
  streams_.setRestoreBytes(kRestoreBytesWithPop);
  streams_.write(kKeyboardPush);
  decoder_.expectEscapeAsSequence();
  protocol_ = KeyboardProtocol::On;
}

}  // namespace kv
