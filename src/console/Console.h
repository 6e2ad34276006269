#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/Palette.h"

namespace kv {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// One character cell: a code page 437 character and its colours.
struct Cell {
  std::uint8_t code = ' ';
  std::uint8_t foreground = kLightGrey;
  std::uint8_t background = kBlack;
  Colours colours() const { return {foreground, background}; }
  bool operator==(const Cell&) const = default;
};

// The rows that printing, line ends and scrolling are confined to.
struct TextViewport {
  int top = 1;
  int bottom = 24;
  bool operator==(const TextViewport&) const = default;
};

// The 80x25 text screen as a value: cells, cursor, current colours and viewport.
// It knows nothing of any terminal; the renderer shows it. Arguments out of range
// throw IllegalFunctionCall.
class Console {
 public:
  Console();

  void clearScreen();
  void clearViewport();
  void setViewport(int top, int bottom);
  void setColours(int foreground, int background);
  void setColours(Colours colours) { setColours(colours.foreground, colours.background); }
  void setForeground(int foreground);
  void locate(std::optional<int> row, std::optional<int> column,
              std::optional<bool> cursorVisible = std::nullopt);
  void print(std::string_view text);
  void printLine(std::string_view text);
  void tabTo(int column);
  int cursorRow() const;
  int cursorColumn() const;
  // Output for the failure report: ignores the viewport, scrolls the whole screen.
  void printPlain(std::string_view text);

  // Inspection, for the renderer and tests. Rows and columns count from 1.
  const Cell& cell(int row, int column) const;
  using Row = std::array<Cell, kScreenColumns>;
  // A whole row, so the renderer can tell at once whether it changed.
  const Row& row(int row) const;
  // Where the terminal shows the cursor: column 80 while the cursor is pending.
  int visibleRow() const { return row_; }
  int visibleColumn() const { return column_ > kScreenColumns ? kScreenColumns : column_; }
  bool isPending() const { return column_ > kScreenColumns; }
  bool cursorVisible() const { return cursorVisible_; }
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  TextViewport viewport() const { return viewport_; }

  bool operator==(const Console&) const = default;

 private:
  void lineEnd();
  void nextRow(TextViewport region);
  void putCharacter(unsigned char code);
  void store(unsigned char code);
  void blankRow(int row);
  void scrollUp(int top, int bottom);
  Cell blank() const;

  std::array<Row, kScreenRows> cells_{};
  int row_ = 1;
  int column_ = 1;  // 81 is the pending state after column 80
  bool cursorVisible_ = false;
  std::uint8_t foreground_ = kLightGrey;
  std::uint8_t background_ = kBlack;
  TextViewport viewport_{};
};

}  // namespace kv
