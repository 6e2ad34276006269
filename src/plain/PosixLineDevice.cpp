#include "plain/PosixLineDevice.h"

#include <unistd.h>

#include "console/ProgramExit.h"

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
  streams_.write(lines);
}

void PosixLineDevice::discardInput() {
  if (!streams_.inputIsTerminal()) return;  // an answers file keeps its lines
  ::tcflush(streams_.input(), TCIFLUSH);
  start_ = end_ = 0;
  splitter_.next();
}

// Blocks until input or a signal; false at the end of the input. A new window size or a
// continue changes nothing for lines.
bool PosixLineDevice::readMore() {
  std::size_t count = 0;
  for (;;) {
    switch (streams_.await(bytes_, count, -1)) {
      case TerminalStreams::Arrival::Input:
        start_ = 0;
        end_ = count;
        return true;
      case TerminalStreams::Arrival::EndOfInput:
        return false;
      case TerminalStreams::Arrival::Ending:
        throw ProgramExit{ExitReason::Interrupted};
      default:
        break;
    }
  }
}

}  // namespace kv
