#pragma once

#include <span>
#include <string>
#include <vector>

namespace kv {

// The text of a screen row as plain mode says it, and where it stood.
struct SaidRow {
  int row;
  int column;        // of its first character
  std::string text;  // without blanks at either end
  bool whole;        // the whole row, not only what was echoed after a prompt
};

// The rows as lines. The rows of a paragraph, each starting at the left edge right
// below the one before (the first may be indented), make one line, so that a line ends
// only where the text does and never where the screen's width broke it. A table's rows
// stay one line each: a row with three blanks in a row holds columns, and the next row
// does not continue it. Rows further in, as prompts and the review's values, are lines
// of their own.
std::vector<std::string> linesOf(std::span<const SaidRow> rows);

}  // namespace kv
