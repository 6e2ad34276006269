/*
 * Emulates enough of a VT-style terminal to check what the program sends: feed() parses bytes into
 * a grid of cells under a cursor and a pen, turning each UTF-8 glyph back into its code page 437
 * code. Sequences it does not act on go to unknownSequences, and two queries to questions. The
 * abilities decide whether erases act and which background erased cells take. differences() holds
 * the result against the Console model cell by cell, turning stored SGR numbers back into palette
 * colours.
 */
#include "support/VtScreen.h"

#include <algorithm>
#include <map>

#include "terminal/CodePage437.h"

namespace kv::test {

namespace {

const std::map<std::string, std::uint8_t, std::less<>>& codesByGlyph() {
  static const auto table = [] {
    std::map<std::string, std::uint8_t, std::less<>> codes;
    // The transparent comparator lets feed() look a glyph up by string_view; where codes share a
    // glyph, the one assigned last stays.
    for (int code = 0; code <= 255; ++code)  // a blank reads as 32, not 0
      codes[std::string(glyphFor(static_cast<std::uint8_t>(code), GlyphSet::Utf8))] =
          static_cast<std::uint8_t>(code);
    return codes;
  }();
  return table;
}

// Any byte from 0x80 below 0xE0, continuation bytes included, is taken as the lead of two bytes.
std::size_t utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  return 2;
}

// Empty fields read as 0 and other characters are skipped: "" gives {0}, "1;;5" gives {1, 0, 5}
// and "?25" gives {25}, so there is always a first value.
std::vector<int> numbers(std::string_view parameters) {
  std::vector<int> values;
  int value = 0;
  bool any = false;
  for (const char c : parameters) {
    if (c == ';') {
      values.push_back(any ? value : 0);
      value = 0;
      any = false;
    } else if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      any = true;
    }
  }
  values.push_back(any ? value : 0);
  return values;
}

// Inverts foregroundSgr over the sixteen colours; a number none of them produces reads as 7, as
// one no background colour produces reads as 0 below.
int paletteOfForeground(int sgr) {
  for (int colour = 0; colour < 16; ++colour)
    if (foregroundSgr(colour) == sgr) return colour;
  return 7;
}

int paletteOfBackground(int sgr) {
  for (int colour = 0; colour < 8; ++colour)
    if (backgroundSgr(colour) == sgr) return colour;
  return 0;
}

}  // namespace

// Every row starts with all its columns' backgrounds known; only forgetBackgrounds lowers that
// bound.
VtScreen::VtScreen(int columns, int rows, TerminalAbilities abilities)
    : columns_(columns),
      rows_(rows),
      abilities_(abilities),
      cells_(static_cast<std::size_t>(columns * rows)),
      lastKnownBackground_(static_cast<std::size_t>(rows), columns) {}

void VtScreen::forgetBackgrounds(int row, int fromColumn) {
  int& last = lastKnownBackground_[static_cast<std::size_t>(row - 1)];
  // The bound only moves left: forgetting from 41 and then from 60 leaves 40.
  last = std::min(last, fromColumn - 1);
}

bool VtScreen::knowsBackground(int row, int column) const {
  return column <= lastKnownBackground_[static_cast<std::size_t>(row - 1)];
}

VtCell& VtScreen::at(int row, int column) {
  return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
}

const VtCell& VtScreen::cell(int row, int column) const {
  return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
}

void VtScreen::feed(std::string_view bytes) {
  // Bytes left from the last call come first, so a sequence or glyph split between calls is read
  // whole.
  partial_ += bytes;
  std::string_view rest = partial_;
  while (!rest.empty()) {
    const auto lead = static_cast<unsigned char>(rest[0]);
    std::size_t used = 1;
    if (lead == '\x1b') {
      used = controlSequence(rest);
      if (used == 0) break;  // wait for the rest
    } else if (lead == '\r') {
      column_ = 1;
      pendingWrap_ = false;
    } else if (lead == '\n') {
      lineFeed();
    } else if (lead == '\b') {
      column_ = std::max(1, column_ - 1);
      pendingWrap_ = false;
    } else if (lead < 0x20) {
      unknownSequences.push_back(std::string(1, rest[0]));
    } else {
      used = utf8Length(lead);
      if (used > rest.size()) break;
      const auto found = codesByGlyph().find(rest.substr(0, used));
      putGlyph(found == codesByGlyph().end() ? '?' : found->second);
    }
    rest.remove_prefix(used);
  }
  partial_ = std::string(rest);
}

void VtScreen::putGlyph(std::uint8_t code) {
  if (pendingWrap_) {
    column_ = 1;
    lineFeed();
  }
  at(row_, column_) = {code, pen_};
  // A glyph in the last column leaves the cursor there and only marks the wrap; the next glyph
  // moves to a new line first. Without autowrap each later glyph overwrites the last column.
  if (column_ < columns_)
    ++column_;
  else
    pendingWrap_ = autowrap_;
}

void VtScreen::lineFeed() {
  pendingWrap_ = false;
  if (row_ < rows_) {
    ++row_;
    return;
  }
  ++scrolledLines;
  // Scrolling drops the top row and adds a blank one in the current pen; the cursor stays on the
  // bottom row.
  cells_.erase(cells_.begin(), cells_.begin() + columns_);
  cells_.resize(static_cast<std::size_t>(columns_ * rows_), VtCell{' ', pen_});
}

// The length of the escape sequence at the start of bytes, 0 when incomplete.
std::size_t VtScreen::controlSequence(std::string_view bytes) {
  if (bytes.size() < 2) return 0;
  if (bytes[1] != '[') {
    unknownSequences.push_back(std::string(bytes.substr(0, 2)));
    return 2;
  }
  // Parameter and intermediate bytes are skipped up to the final byte, the first in 0x40 to 0x7E.
  std::size_t end = 2;
  while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
  if (end == bytes.size()) return 0;
  apply(bytes[end], bytes.substr(2, end - 2));
  // Every sequence but a plain SGR cancels a pending wrap, so a colour change between the last
  // column and the next glyph keeps it.
  if (bytes[end] != 'm' || bytes.substr(2, end - 2).find('?') != std::string_view::npos)
    pendingWrap_ = false;
  return end + 1;
}

void VtScreen::apply(char final, std::string_view parameters) {
  const std::vector<int> values = numbers(parameters);
  // A missing or zero count means 1: ESC[A and ESC[0A both move up one row.
  const int count = values[0] == 0 ? 1 : values[0];
  if ((parameters == "?" && final == 'u') || (parameters.empty() && final == 'c')) {
    questions.push_back(std::string(parameters) + final);
    return;
  }
  // Private modes: 25 shows or hides the cursor and 7 switches autowrap, h setting and any other
  // final clearing.
  if (!parameters.empty() && parameters[0] == '?') {
    const bool set = final == 'h';
    if (values[0] == 25)
      cursorVisible_ = set;
    else if (values[0] == 7)
      autowrap_ = set;
    else
      unknownSequences.push_back("?" + std::to_string(values[0]) + final);
    return;
  }
  // An erase the abilities lack falls to default, so it is noted as unknown and leaves the cells
  // as they are.
  const bool lacking =
      (final == 'X' && !abilities_.eraseCharacters) || (final == 'K' && !abilities_.eraseLine);
  switch (lacking ? '\0' : final) {
    case 'H':
      // Both coordinates are clamped: ESC[30;100H on a 25-row, 80-column screen puts the cursor at
      // row 25, column 80.
      row_ = std::clamp(count, 1, rows_);
      column_ = std::clamp(values.size() > 1 && values[1] > 0 ? values[1] : 1, 1, columns_);
      break;
    case 'A':
      row_ = std::max(1, row_ - count);
      break;
    case 'B':
      row_ = std::min(rows_, row_ + count);
      break;
    case 'C':
      column_ = std::min(columns_, column_ + count);
      break;
    case 'D':
      column_ = std::max(1, column_ - count);
      break;
    case 'K':
      erase(row_, column_, columns_);
      break;
    case 'X':
      erase(row_, column_, std::min(columns_, column_ + count - 1));
      break;
    case 'J':
      for (int row = 1; row <= rows_; ++row) erase(row, 1, columns_);
      break;
    case 'm':
      selectGraphicRendition(parameters);
      break;
    default:
      unknownSequences.push_back(std::string(parameters) + final);
  }
}

void VtScreen::selectGraphicRendition(std::string_view parameters) {
  // Values act left to right, so "0;93;44" resets and then sets both colours; colours stay SGR
  // numbers until paletteCell converts them.
  for (const int value : numbers(parameters)) {
    if (value == 0)
      pen_ = kDefaultPen;
    else if (value == 1 || value == 22)
      pen_.bold = value == 1;
    else if (value == 7 || value == 27)
      pen_.reverse = value == 7;
    else if ((value >= 30 && value <= 37) || (value >= 90 && value <= 97) || value == 39)
      pen_.foreground = static_cast<std::uint8_t>(value);
    else if ((value >= 40 && value <= 47) || value == 49)
      pen_.background = static_cast<std::uint8_t>(value);
    else
      unknownSequences.push_back(std::to_string(value) + "m");
  }
}

// Erased cells take the background in force where the terminal has back colour
// erase, and its own background where it has not.
void VtScreen::erase(int row, int fromColumn, int toColumn) {
  // With back colour erase a cell keeps the current background and reverse but takes the default
  // foreground and no bold.
  const Pen erased = abilities_.backColourErase
                         ? Pen{kDefaultPen.foreground, pen_.background, false, pen_.reverse}
                         : kDefaultPen;
  for (int column = fromColumn; column <= toColumn; ++column) at(row, column) = {' ', erased};
}

Cell paletteCell(const VtCell& cell) {
  return Cell{cell.code, static_cast<std::uint8_t>(paletteOfForeground(cell.pen.foreground)),
              static_cast<std::uint8_t>(paletteOfBackground(cell.pen.background))};
}

namespace {

// Whether a shown cell and a model cell look alike: the same glyph, and the same
// colours, or without colour the same bold and reverse; a blank shows no foreground.
// A background not known may be the terminal's own where the model has black.
bool looksAlike(const VtCell& shown, const Cell& wanted, const Drawing& drawing, bool known) {
  const std::string_view glyph = glyphFor(shown.code, drawing.glyphs);
  if (glyph != glyphFor(wanted.code, drawing.glyphs)) return false;
  const bool blank = glyph == " ";
  // Without colour only reverse must match, and bold as well unless the cell is blank.
  if (drawing.colours == ColourMode::Monochrome) {
    const Pen pen = penFor(wanted.colours(), ColourMode::Monochrome);
    return shown.pen.reverse == pen.reverse && (blank || shown.pen.bold == pen.bold);
  }
  // The background exactly as the program draws it: black where the model has black,
  // the terminal's own where the model has light grey on black.
  const Pen pen = penFor(wanted.colours());
  // A known background must be the very SGR number penFor gives; an unknown one is compared by
  // palette colour, where a number no background colour produces reads as 0 and so matches black.
  const bool background = known ? shown.pen.background == pen.background
                                : paletteCell(shown).background == wanted.background;
  return background && (blank || paletteCell(shown).foreground == wanted.foreground);
}

std::string describe(const VtCell& shown, const Cell& wanted) {
  const Cell seen = paletteCell(shown);
  return "shown " + std::to_string(seen.code) + " in " + std::to_string(seen.foreground) + "/" +
         std::to_string(seen.background) + " (SGR " + std::to_string(shown.pen.background) + ")" +
         (shown.pen.bold ? " bold" : "") + (shown.pen.reverse ? " reverse" : "") + ", model " +
         std::to_string(wanted.code) + " in " + std::to_string(wanted.foreground) + "/" +
         std::to_string(wanted.background);
}

}  // namespace

std::string differences(const VtScreen& shown, const Console& model, const Drawing& drawing) {
  std::string report;
  int reported = 0;
  // Model row firstRow is shown row 1: ten shown rows with firstRow 3 cover model rows 3 to 12,
  // cut at the model's last row.
  const int last = std::min(kScreenRows, drawing.firstRow + shown.rows() - 1);
  for (int row = drawing.firstRow; row <= last; ++row)
    for (int column = 1; column <= kScreenColumns; ++column) {
      const int shownRow = row - drawing.firstRow + 1;
      const VtCell& seen = shown.cell(shownRow, column);
      const Cell& wanted = model.cell(row, column);
      // A mismatch past the tenth is counted but not written.
      if (looksAlike(seen, wanted, drawing, shown.knowsBackground(shownRow, column)) ||
          ++reported > 10)
        continue;
      report += "row " + std::to_string(row) + " column " + std::to_string(column) + ": " +
                describe(seen, wanted) + "\n";
    }
  // Thirteen mismatches give ten lines and "3 more"; an empty report means the screens agree.
  if (reported > 10) report += std::to_string(reported - 10) + " more\n";
  return report;
}

}  // namespace kv::test
