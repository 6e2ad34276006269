#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "terminal/CodePage437.h"
#include "terminal/TerminalAbilities.h"
#include "terminal/TerminalColours.h"

namespace kv::test {

// A cell as a terminal shows it: the code page 437 code of its glyph and its pen.
struct VtCell {
  std::uint8_t code = ' ';
  Pen pen;
};

// A small terminal that understands the sequences the renderer sends (and tmux's
// captures): UTF-8 glyphs, CR, LF, BS, CUP, CUU/CUD/CUF/CUB, EL, ECH, ED 2, SGR colours,
// bold and reverse, DECTCEM and DECAWM. The program's questions (the keyboard
// protocol's flags, the device attributes) are recorded in questions and never
// answered. Anything else is recorded in unknownSequences.
// Like a real terminal it may lack back colour erase (its erases then leave the
// default background), erase-characters or erase-in-line (both then unknown).
class VtScreen {
 public:
  explicit VtScreen(int columns = kScreenColumns, int rows = kScreenRows,
                    TerminalAbilities abilities = {});

  void feed(std::string_view bytes);

  const VtCell& cell(int row, int column) const;
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  bool cursorVisible() const { return cursorVisible_; }
  bool autowrap() const { return autowrap_; }
  Pen pen() const { return pen_; }

  // Lines that went off the top: a scroll the program never asks for.
  int scrolledLines = 0;
  std::vector<std::string> unknownSequences;
  std::vector<std::string> questions;

  // Marks the cells of row from column on as of a background nobody can tell: tmux's
  // capture leaves out the cells at a row's end that were erased rather than written.
  void forgetBackgrounds(int row, int fromColumn);
  bool knowsBackground(int row, int column) const;

 private:
  void putGlyph(std::uint8_t code);
  void lineFeed();
  std::size_t controlSequence(std::string_view bytes);
  void apply(char final, std::string_view parameters);
  void selectGraphicRendition(std::string_view parameters);
  void erase(int row, int fromColumn, int toColumn);
  VtCell& at(int row, int column);

  int columns_;
  int rows_;
  TerminalAbilities abilities_;
  std::vector<VtCell> cells_;
  std::vector<int> lastKnownBackground_;  // a row's last column of known background
  int row_ = 1;
  int column_ = 1;
  bool cursorVisible_ = true;
  bool autowrap_ = true;
  bool pendingWrap_ = false;
  Pen pen_;
  std::string partial_;
};

// The palette colours a pen shows: the terminal's default pair reads as 7 on 0.
Cell paletteCell(const VtCell& cell);

// How the program draws the model: its glyphs, its colours, and the screen row that
// the terminal's top row shows.
struct Drawing {
  GlyphSet glyphs = GlyphSet::Utf8;
  ColourMode colours = ColourMode::Colour;
  int firstRow = 1;
};

// Where the shown screen's top-left 80 columns differ from the model's rows as a
// person sees them: characters and colours (or bold and reverse), but no foreground
// on a blank. A known background counts exactly as drawn, so the terminal's own
// background where the model has black is a difference. Empty when alike.
std::string differences(const VtScreen& shown, const Console& model, const Drawing& drawing = {});

}  // namespace kv::test
