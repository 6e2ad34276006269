#include "plain/Paragraphs.h"

namespace kv {

namespace {

// How far a paragraph's first line may be indented: a tab's width.
constexpr int kLongestIndent = 8;

bool holdsColumns(const std::string& text) {
  return text.find("   ") != std::string::npos;
}

bool continues(const SaidRow& above, const SaidRow& row) {
  return above.whole && row.whole && row.row == above.row + 1 && row.column == 1 &&
         above.column <= 1 + kLongestIndent && !holdsColumns(above.text);
}

}  // namespace

std::vector<std::string> linesOf(std::span<const SaidRow> rows) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0 && continues(rows[i - 1], rows[i]))
      (lines.back() += ' ') += rows[i].text;
    else
      lines.push_back(rows[i].text);
  }
  return lines;
}

}  // namespace kv
