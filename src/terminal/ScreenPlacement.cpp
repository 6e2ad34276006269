/*
 * Decides whether a terminal size can show the screen and, when one row short, which rows stay
 * visible.
 */
#include "terminal/ScreenPlacement.h"

namespace kv {

bool screenFits(std::optional<WindowSize> size) {
  return !size || (size->columns >= kScreenColumns && size->rows >= kFewestRows);
}

ShownRows shownRowsFor(std::optional<WindowSize> size, int cursorRow) {
  if (!size || size->rows >= kScreenRows) return {};
  return {cursorRow == kScreenRows ? 2 : 1, kFewestRows};
}

}  // namespace kv
