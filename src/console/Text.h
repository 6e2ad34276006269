#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kv {

// A text is a sequence of one-byte character codes 0-255, shown in code page 437.
// std::string compares its chars as unsigned bytes, shorter-prefix-first, which is
// exactly the ordering the screens rely on.
using Text = std::string;

// count copies of code; count 0 gives the empty text.
Text repeatChar(unsigned char code, int count);

// The first width characters of text, then blanks up to exactly width characters.
Text padToWidth(std::string_view text, int width);

// text without its leading and trailing blanks (code 32 only).
Text trimBlanks(std::string_view text);

// The items as a list in words: "a", "a or b", "a, b or c", with lastSeparator (" or ")
// before the last.
Text joinedList(std::span<const Text> items, std::string_view lastSeparator);

}  // namespace kv
