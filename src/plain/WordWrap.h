#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kv {

// line broken at blanks into lines of at most width characters, joined by line feeds
// (none at the end). The blanks at a break go; a word longer than width alone is cut,
// as nothing else can keep it inside. A width of 0 keeps the line whole.
std::string wrapped(std::string_view line, std::size_t width);

}  // namespace kv
