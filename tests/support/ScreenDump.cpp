#include "support/ScreenDump.h"

#include "console/CodePage437.h"

namespace kv::test {

std::string rowText(const Console& console, int row) {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column)
    text += glyphFor(console.cell(row, column).code, GlyphSet::Utf8);
  return text;
}

std::string trimmedRow(const Console& console, int row) {
  std::string text = rowText(console, row);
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
      map += kHex[cell.foreground & 15];
      map += kHex[cell.background & 15];
    }
    map += '\n';
  }
  return map;
}

}  // namespace kv::test
