/*
 * Draws a Console as SVG in layers that paint in order: one black rectangle over the whole
 * picture, every row's background runs, every row's text runs, then the cursor, so text always
 * lies over its background. Each cell is a 9 by 18 box, so a 1-based column c starts at x = (c -
 * 1) * 9 and a row r at y = (r - 1) * 18.
 */
#include "support/SvgScreen.h"

#include <array>
#include <string_view>

#include "terminal/CodePage437.h"

namespace kv::test {

namespace {

constexpr int kCellWidth = 9;
constexpr int kCellHeight = 18;
constexpr int kBaseline = 14;  // from the top of a cell
constexpr int kCursorHeight = 2;

// The sixteen text colours as a colour display shows them.
constexpr std::array<std::string_view, 16> kPalette = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

std::string_view colour(int index) {
  // Masking with 15 keeps any value inside the palette; 19 reads as colour 3.
  return kPalette[static_cast<std::size_t>(index & 15)];
}

std::string rectangle(int x, int y, int width, int height, int fill) {
  return "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
         std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" fill=\"" +
         std::string(colour(fill)) + "\"/>\n";
}

std::string escaped(std::string_view glyph) {
  if (glyph == "&") return "&amp;";
  if (glyph == "<") return "&lt;";
  if (glyph == ">") return "&gt;";
  return std::string(glyph);
}

bool isBlank(const Cell& cell) {
  // Codes 0 and 255 count as blank like a space, so they never start a text run or move its end.
  return cell.code == ' ' || cell.code == 0 || cell.code == 255;
}

// Backgrounds other than the picture's black, one rectangle per run of cells.
std::string backgrounds(const Console& console, int row) {
  std::string svg;
  int column = 1;
  while (column <= kScreenColumns) {
    const int background = console.cell(row, column).background;
    // The run grows while the next cell shares its background; columns 5 to 12 in background 1
    // give one rectangle at x 36, 72 wide.
    int end = column;
    while (end < kScreenColumns && console.cell(row, end + 1).background == background) ++end;
    // Black is skipped because svgOf's first rectangle already paints it.
    if (background != 0)
      svg += rectangle((column - 1) * kCellWidth, (row - 1) * kCellHeight,
                       (end - column + 1) * kCellWidth, kCellHeight, background);
    column = end + 1;
  }
  return svg;
}

// One run of cells in one foreground, from its first to its last character that is not
// blank. textLength holds every glyph to its cell whatever the font's own widths.
std::string textRun(const Console& console, int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column)
    text += escaped(glyphFor(console.cell(row, column).code, GlyphSet::Utf8));
  // Columns 3 to 7 of row 2 give x 18, y 32 and textLength 45; the run takes its first cell's
  // foreground, which every cell up to last shares.
  return "<text x=\"" + std::to_string((first - 1) * kCellWidth) + "\" y=\"" +
         std::to_string((row - 1) * kCellHeight + kBaseline) + "\" textLength=\"" +
         std::to_string((last - first + 1) * kCellWidth) +
         "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" +
         std::string(colour(console.cell(row, first).foreground)) + "\">" + text + "</text>\n";
}

std::string texts(const Console& console, int row) {
  std::string svg;
  int column = 1;
  while (column <= kScreenColumns) {
    if (isBlank(console.cell(row, column))) {
      ++column;
      continue;
    }
    const int foreground = console.cell(row, column).foreground;
    int last = column;
    // Blanks in the same foreground stay inside the run as spaces that xml:space keeps, but last
    // moves only onto non-blank cells, so trailing blanks are left out; a cell in another
    // foreground ends the run.
    for (int next = column + 1;
         next <= kScreenColumns && console.cell(row, next).foreground == foreground; ++next)
      if (!isBlank(console.cell(row, next))) last = next;
    svg += textRun(console, row, column, last);
    column = last + 1;
  }
  return svg;
}

std::string cursor(const Console& console) {
  if (!console.cursorVisible()) return {};
  const int row = console.visibleRow();
  const int column = console.visibleColumn();
  // The underline fills the bottom 2 units of the cursor's cell, at y = row * 18 - 2, in that
  // cell's foreground.
  return rectangle((column - 1) * kCellWidth, row * kCellHeight - kCursorHeight, kCellWidth,
                   kCursorHeight, console.cell(row, column).foreground);
}

}  // namespace

std::string svgOf(const Console& console) {
  const std::string width = std::to_string(kScreenColumns * kCellWidth);
  const std::string height = std::to_string(kScreenRows * kCellHeight);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" +
                    height + "\" viewBox=\"0 0 " + width + " " + height +
                    "\" font-family=\"monospace\" font-size=\"15\" "
                    "xml:space=\"preserve\">\n" +
                    rectangle(0, 0, kScreenColumns * kCellWidth, kScreenRows * kCellHeight, 0);
  for (int row = 1; row <= kScreenRows; ++row) svg += backgrounds(console, row);
  for (int row = 1; row <= kScreenRows; ++row) svg += texts(console, row);
  return svg + cursor(console) + "</svg>\n";
}

}  // namespace kv::test
