#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <string>
#include <string_view>

namespace kv::test {

// Everything readable on descriptor by now, waiting up to firstWait milliseconds for
// the first bytes.
inline std::string readAvailable(int descriptor, int firstWait = 1000) {
  std::string bytes;
  std::array<char, 4096> buffer;
  pollfd ready{descriptor, POLLIN, 0};
  while (::poll(&ready, 1, bytes.empty() ? firstWait : 0) > 0) {
    const ssize_t count = ::read(descriptor, buffer.data(), buffer.size());
    if (count <= 0) break;
    bytes.append(buffer.data(), static_cast<std::size_t>(count));
  }
  return bytes;
}

// A pseudo-terminal for the adapter to drive in-process: the program's side (the
// terminal) and the user's side, where tests type and read the screen's bytes.
class PseudoTerminalPair {
 public:
  PseudoTerminalPair() {
    user_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (user_ < 0 || ::grantpt(user_) != 0 || ::unlockpt(user_) != 0) return;
    terminal_ = ::open(::ptsname(user_), O_RDWR | O_NOCTTY);
    if (terminal_ >= 0) ::tcgetattr(terminal_, &original_);
  }
  ~PseudoTerminalPair() {
    for (const int end : {terminal_, user_})
      if (end >= 0) ::close(end);
  }
  PseudoTerminalPair(const PseudoTerminalPair&) = delete;
  PseudoTerminalPair& operator=(const PseudoTerminalPair&) = delete;

  bool isOpen() const { return terminal_ >= 0; }
  int terminal() const { return terminal_; }
  int user() const { return user_; }
  const termios& original() const { return original_; }

  termios modes() const {
    termios now{};
    ::tcgetattr(terminal_, &now);
    return now;
  }
  // Whether the terminal's modes are as they were before the program touched them.
  bool modesAsOriginal() const {
    const termios now = modes();
    return now.c_lflag == original_.c_lflag && now.c_iflag == original_.c_iflag &&
           now.c_oflag == original_.c_oflag && now.c_cflag == original_.c_cflag;
  }

  void resize(int columns, int rows) const {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(user_, TIOCSWINSZ, &size);
  }

  // Types bytes as the user; false when they could not all be written.
  bool type(std::string_view bytes) const {
    return ::write(user_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }

  // Everything the program has written by now, waiting up to firstWait milliseconds
  // for the first bytes.
  std::string readScreenBytes(int firstWait = 1000) const {
    return readAvailable(user_, firstWait);
  }

 private:
  int user_ = -1;
  int terminal_ = -1;
  termios original_{};
};

}  // namespace kv::test
