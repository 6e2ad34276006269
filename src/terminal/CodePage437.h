#pragma once

#include <cstdint>
#include <string_view>

namespace kv {

// How the terminal takes characters beyond ASCII: as UTF-8, or not at all.
enum class GlyphSet { Utf8, Ascii };

// The bytes that show a cell's code page 437 character on the terminal. Every
// glyph is one column wide. Without UTF-8 the box characters become "|" and "=",
// and any other code outside " " to "~" becomes "?".
std::string_view glyphFor(std::uint8_t code, GlyphSet glyphs);

}  // namespace kv
