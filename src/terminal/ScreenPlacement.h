#pragma once

#include <optional>
#include <string_view>

#include "console/Console.h"
#include "posix/WindowSize.h"

namespace kv {

// The common default window has 24 rows: it shows all but one row of the screen.
inline constexpr int kFewestRows = kScreenRows - 1;

// The rows of the screen that the terminal shows, from the top-left corner down.
struct ShownRows {
  int first = 1;
  int count = kScreenRows;
  bool operator==(const ShownRows&) const = default;
};

// What the terminal shows instead of the screen while it is too small.
inline constexpr std::string_view kTooSmallNotice = "kv-setup needs a terminal of at least 80x24";

// Whether a terminal of this size can show the screen; one of unknown size (the
// output is not a terminal) is taken to fit.
bool screenFits(std::optional<WindowSize> size);

// Which rows a terminal that fits shows: all 25; on 24 rows, rows 1 to 24, where the
// notice bar is what goes missing, or rows 2 to 25 while the cursor stands on row 25
// (the failure report writes there).
ShownRows shownRowsFor(std::optional<WindowSize> size, int cursorRow);

}  // namespace kv
