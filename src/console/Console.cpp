/*
 * Keeps the 80x25 screen in memory as cells, with a cursor, current colours and a viewport that
 * bounds printing. print, printLine and tabTo write through putCharacter, which wraps via lineEnd
 * and scrolls only the viewport. printPlain ignores the viewport and scrolls the whole screen. A
 * character in column 80 leaves column_ at 81, a pending state, and the wrap happens only when the
 * next character comes. Out-of-range arguments throw IllegalFunctionCall from require before the
 * cursor, colours or viewport change.
 */
#include "console/Console.h"

#include "console/ConsoleError.h"

namespace kv {

namespace {

void require(bool condition) {
  if (!condition) throw IllegalFunctionCall{};
}

bool isRow(int row) {
  return row >= 1 && row <= kScreenRows;
}
bool isColumn(int column) {
  return column >= 1 && column <= kScreenColumns;
}

}  // namespace

Console::Console() {
  cells_.fill(Row{});
}

Cell Console::blank() const {
  return Cell{' ', foreground_, background_};
}

void Console::blankRow(int row) {
  // Blank cells take the current colours, so a cleared row shows the background last set.
  cells_[static_cast<std::size_t>(row - 1)].fill(blank());
}

void Console::scrollUp(int top, int bottom) {
  // Each row from top to bottom - 1 takes the row below it; bottom is then blanked.
  for (int row = top; row < bottom; ++row)
    cells_[static_cast<std::size_t>(row - 1)] = cells_[static_cast<std::size_t>(row)];
  blankRow(bottom);
}

void Console::clearScreen() {
  for (int row = 1; row <= kScreenRows; ++row) blankRow(row);
  // After a full clear the cursor goes to the viewport's top, not to row 1.
  row_ = viewport_.top;
  column_ = 1;
}

void Console::clearViewport() {
  for (int row = viewport_.top; row <= viewport_.bottom; ++row) blankRow(row);
  row_ = viewport_.top;
  column_ = 1;
}

void Console::setViewport(int top, int bottom) {
  require(isRow(top) && isRow(bottom) && top <= bottom);
  viewport_ = {top, bottom};
  row_ = top;
  column_ = 1;
}

void Console::setColours(int foreground, int background) {
  require(background >= 0 && background <= 7);
  setForeground(foreground);
  background_ = static_cast<std::uint8_t>(background);
}

void Console::setForeground(int foreground) {
  require(foreground >= 0 && foreground <= 15);
  foreground_ = static_cast<std::uint8_t>(foreground);
}

void Console::locate(std::optional<int> row, std::optional<int> column,
                     std::optional<bool> cursorVisible) {
  // Row 25 is allowed even outside the viewport. Both arguments are checked before either is set,
  // so a refused locate changes nothing.
  if (row) require((*row >= viewport_.top && *row <= viewport_.bottom) || *row == kScreenRows);
  if (column) require(isColumn(*column));
  if (row) row_ = *row;
  if (column) column_ = *column;
  if (cursorVisible) cursorVisible_ = *cursorVisible;
}

void Console::lineEnd() {
  column_ = 1;
  if (row_ == viewport_.bottom)
    scrollUp(viewport_.top, viewport_.bottom);
  else
    ++row_;
}

void Console::putCharacter(unsigned char code) {
  // A pending cursor wraps only now, when there is a character to place.
  if (column_ > kScreenColumns) lineEnd();
  cells_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] =
      Cell{code, foreground_, background_};
  ++column_;
}

void Console::print(std::string_view text) {
  const int columnsLeft = kScreenColumns + 1 - column_;
  // Text that will not fit in the rest of the line starts a new line, unless the cursor is at
  // column 1. At column 75 a 10-character text has 6 columns left and wraps first; text longer
  // than 80 wraps character by character.
  if (!text.empty() && column_ > 1 && static_cast<int>(text.size()) > columnsLeft) lineEnd();
  for (const char c : text) putCharacter(static_cast<unsigned char>(c));
}

void Console::printLine(std::string_view text) {
  print(text);
  lineEnd();
}

void Console::tabTo(int column) {
  const int m = column < 1 ? 1 : column;
  // Columns past 80 wrap: tabTo(85) targets column 5, and values below 1 target column 1.
  const int target = ((m - 1) % kScreenColumns) + 1;
  // A target behind the cursor is reached on the next line.
  if (column_ > target) {
    lineEnd();
    column_ = 1;
  }
  while (column_ < target) putCharacter(' ');
}

int Console::cursorRow() const {
  if (column_ <= kScreenColumns) return row_;
  // A pending cursor reports the next row's column 1, except on the viewport's bottom row, where
  // the scroll keeps the same row.
  return row_ == viewport_.bottom ? row_ : row_ + 1;
}

int Console::cursorColumn() const {
  return column_ > kScreenColumns ? 1 : column_;
}

void Console::printPlain(std::string_view text) {
  for (const char c : text) {
    if (c == '\r') {
      column_ = 1;
    } else if (c == '\n') {
      // CR and LF act separately: LF keeps the column and CR keeps the row.
      if (row_ == kScreenRows)
        scrollUp(1, kScreenRows);
      else
        ++row_;
    } else {
      if (column_ > kScreenColumns) {
        column_ = 1;
        if (row_ == kScreenRows)
          scrollUp(1, kScreenRows);
        else
          ++row_;
      }
      cells_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] =
          Cell{static_cast<std::uint8_t>(c), foreground_, background_};
      ++column_;
    }
  }
}

const Cell& Console::cell(int row, int column) const {
  require(isRow(row) && isColumn(column));
  return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

const Console::Row& Console::row(int row) const {
  require(isRow(row));
  return cells_[static_cast<std::size_t>(row - 1)];
}

}  // namespace kv
