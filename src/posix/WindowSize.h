#pragma once

#include <optional>

namespace kv {

// A terminal window's size in character cells.
struct WindowSize {
  int columns;
  int rows;
};

// The size of the terminal on descriptor; nothing when it is not a terminal or does
// not know its size.
std::optional<WindowSize> windowSizeOf(int descriptor);

}  // namespace kv
