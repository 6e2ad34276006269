#pragma once

#include <ostream>
#include <string>

#include "console/Console.h"

namespace kv::test {

// 25 lines of the screen's characters (box characters as UTF-8), trailing blanks kept.
std::string screenText(const Console& console);
// One row's characters, 1-based.
std::string rowText(const Console& console, int row);
// The row's characters without trailing blanks.
std::string trimmedRow(const Console& console, int row);
// A map of colours per cell, one line per row: each cell as a foreground hex digit
// followed by a background digit, e.g. "b0" for 11 on 0.
std::string colourMap(const Console& console);
// Rows first to last as one letter per cell for its colours, to hold beside the text:
// "." light cyan on black (11 on 0), "W" bright white on black (15 on 0), "F" bright
// white on cyan (15 on 3), "B" yellow on blue (14 on 1), "g" light grey on black
// (7 on 0), "?" any other pair. Cells in 11 on 0 at the end of a row are left out.
std::string colourLetters(const Console& console, int first, int last);

}  // namespace kv::test

namespace kv {
// Readable gtest messages for cells.
inline void PrintTo(const Cell& cell, std::ostream* out) {
  *out << "'" << static_cast<char>(cell.code) << "' " << int(cell.foreground) << " on "
       << int(cell.background);
}
}  // namespace kv
