#pragma once

#include <string>
#include <string_view>

namespace kv {

// A key as the keyboard delivers it: empty when none waits, one character for a key
// with a character code, or code 0 followed by a scan code for a key without one.
// Two characters fit std::string's small buffer, so reading a key never allocates.
using Key = std::string;

inline constexpr std::string_view kReturn = "\r";
inline constexpr std::string_view kBackspace = "\b";
inline constexpr std::string_view kEscape = "\x1b";

// One character from " " to "~".
inline bool isPrintable(char c) {
  return c >= ' ' && c <= '~';
}
inline bool isPrintable(std::string_view key) {
  return key.size() == 1 && isPrintable(key[0]);
}

}  // namespace kv
