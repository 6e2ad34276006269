#include "posix/WindowSize.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace kv {

std::optional<WindowSize> windowSizeOf(int descriptor) {
  if (::isatty(descriptor) != 1) return std::nullopt;
  winsize size{};
  // A serial line or a bare pseudo-terminal may not know its size: 0 by 0.
  if (::ioctl(descriptor, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
    return std::nullopt;
  return WindowSize{size.ws_col, size.ws_row};
}

}  // namespace kv
