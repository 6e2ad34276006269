/*
 * Turns a Console into strings a test can compare: rowText spells one row's cells as UTF-8 glyphs
 * and the other text forms build on it, while colourMap and colourLetters spell each cell's colour
 * pair instead of its glyph.
 */
#include "support/ScreenDump.h"

#include "terminal/CodePage437.h"

namespace kv::test {

std::string rowText(const Console& console, int row) {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column)
    text += glyphFor(console.cell(row, column).code, GlyphSet::Utf8);
  return text;
}

std::string trimmedRow(const Console& console, int row) {
  std::string text = rowText(console, row);
  // An all-blank row makes find_last_not_of return npos, and npos + 1 wraps to 0, so the result is
  // empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string screenText(const Console& console) {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) text += rowText(console, row) + "\n";
  return text;
}

std::string colourMap(const Console& console) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string map;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = console.cell(row, column);
      // Masking with 15 keeps the index inside kHex; foreground 11 on background 0 gives "b0".
      map += kHex[cell.foreground & 15];
      map += kHex[cell.background & 15];
    }
    map += '\n';
  }
  return map;
}

namespace {

char colourLetter(const Cell& cell) {
  struct Letter {
    int foreground;
    int background;
    char letter;
  };
  static constexpr Letter kLetters[] = {
      {11, 0, '.'}, {15, 0, 'W'}, {15, 3, 'F'}, {14, 1, 'B'}, {7, 0, 'g'}};
  for (const Letter& letter : kLetters)
    if (cell.foreground == letter.foreground && cell.background == letter.background)
      return letter.letter;
  return '?';
}

}  // namespace

std::string colourLetters(const Console& console, int first, int last) {
  std::string letters;
  for (int row = first; row <= last; ++row) {
    std::string line;
    for (int column = 1; column <= kScreenColumns; ++column)
      line += colourLetter(console.cell(row, column));
    // Trailing '.' cells are cut the same way, so a row all in 11 on 0 gives a bare line feed.
    letters += line.substr(0, line.find_last_not_of('.') + 1) + "\n";
  }
  return letters;
}

}  // namespace kv::test
