#include "plain/PosixLineDevice.h"

#include <unistd.h>

#include <utility>

#include "console/ProgramExit.h"
#include "posix/WindowSize.h"

namespace kv {

namespace {

// The terminal's own line editing: whole lines with echo, Enter ending a line, the
// interrupt keys raising their signals, and a line feed starting a new line on output.
termios lineModes(termios modes) {
  modes.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN;
  modes.c_iflag |= ICRNL;
  modes.c_iflag &= ~static_cast<tcflag_t>(INLCR | IGNCR);
  modes.c_oflag |= OPOST | ONLCR;
  return modes;
}

// Only a terminal at the input has its modes changed. No restoring bytes: plain mode
// never sends any.
int deviceOf(int input) {
  return ::isatty(input) == 1 ? input : -1;
}

}  // namespace

PosixLineDevice::PosixLineDevice(int input, int output)
    : streams_(input, output, deviceOf(input), lineModes, {}) {}

LineArrival PosixLineDevice::readLine() {
  using Kind = LineArrival::Kind;
  // A line begun before a suspend goes on after it.
  if (std::exchange(lineGiven_, false)) splitter_.next();
  for (;;) {
    if (start_ < end_) {
      start_ += splitter_.take({bytes_.data() + start_, end_ - start_});
      if (splitter_.complete()) return givenLine();
      continue;
    }
    const TerminalStreams::Arrival arrival =
        ended_ ? TerminalStreams::Arrival::EndOfInput : readMore();
    if (arrival == TerminalStreams::Arrival::Resumed) return {Kind::Resumed, {}};
    if (arrival == TerminalStreams::Arrival::EndOfInput) {
      ended_ = true;
      // A last line without its line end still counts.
      if (splitter_.started()) return givenLine();
      return {Kind::Ended, {}};
    }
  }
}

LineArrival PosixLineDevice::givenLine() {
  lineGiven_ = true;
  return {LineArrival::Kind::Line, splitter_.line()};
}

void PosixLineDevice::write(std::string_view text) {
  streams_.write(text);
}

int PosixLineDevice::columns() const {
  const std::optional<WindowSize> size = windowSizeOf(streams_.output());
  return size ? size->columns : 0;
}

void PosixLineDevice::discardInput() {
  if (!streams_.inputIsTerminal()) return;  // an answers file keeps its lines
  ::tcflush(streams_.input(), TCIFLUSH);
  start_ = end_ = 0;
  splitter_.next();
  lineGiven_ = false;
}

// Blocks until input, the end of the input or a resume after a suspend. A new window
// size or a continue changes nothing for lines.
TerminalStreams::Arrival PosixLineDevice::readMore() {
  std::size_t count = 0;
  for (;;) {
    switch (const TerminalStreams::Arrival arrival = streams_.await(bytes_, count, -1)) {
      case TerminalStreams::Arrival::Input:
        start_ = 0;
        end_ = count;
        return arrival;
      case TerminalStreams::Arrival::EndOfInput:
      case TerminalStreams::Arrival::Resumed:
        return arrival;
      case TerminalStreams::Arrival::Ending:
        throw ProgramExit{ExitReason::Interrupted};
      default:
        break;
    }
  }
}

}  // namespace kv
