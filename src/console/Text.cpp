/*
 * Small helpers that build texts to a fixed width or shape; a negative count or width counts as
 * zero.
 */
#include "console/Text.h"

#include <algorithm>

namespace kv {

Text repeatChar(unsigned char code, int count) {
  return Text(static_cast<std::size_t>(std::max(count, 0)), static_cast<char>(code));
}

Text padToWidth(std::string_view text, int width) {
  // substr clips a longer text and resize pads a shorter one, so "abc" at width 5 gives "abc  ",
  // and "abcdef" at 3 gives "abc".
  Text padded(text.substr(0, static_cast<std::size_t>(std::max(width, 0))));
  padded.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
  return padded;
}

Text trimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return Text(text.substr(first, last - first + 1));
}

Text joinedList(std::span<const Text> items, std::string_view lastSeparator) {
  Text text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // With three items this gives "a, b or c"; with two, the second is already last, giving "a or
    // b".
    if (i > 0) text += i + 1 == items.size() ? lastSeparator : ", ";
    text += items[i];
  }
  return text;
}

}  // namespace kv
