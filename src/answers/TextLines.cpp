/*
 * Splits text into numbered lines, recognising CR LF, LF or CR alone as line ends, and strips a
 * leading UTF-8 byte order mark. Each line is a view into the caller's text, which must outlive
 * it.
 */
#include "answers/TextLines.h"

namespace kv {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::vector<TextLine> splitTextLines(std::string_view text) {
  std::vector<TextLine> lines;
  int number = 1;
  // The loop ends on empty text, so a final line end adds no empty line: "a\r\n" gives one line.
  while (!text.empty()) {
    const std::size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos) {
      lines.push_back({number, text, LineEnd::None});
      break;
    }
    LineEnd end = text[at] == '\n' ? LineEnd::Lf : LineEnd::Cr;
    std::size_t next = at + 1;
    // Only a CR directly followed by LF joins it. "a\r\rb" gives two lines ended by Cr, then "b"
    // ended by None.
    if (end == LineEnd::Cr && next < text.size() && text[next] == '\n') {
      end = LineEnd::CrLf;
      ++next;
    }
    lines.push_back({number++, text.substr(0, at), end});
    text.remove_prefix(next);
  }
  return lines;
}

bool dropByteOrderMark(std::string_view& text) {
  if (!text.starts_with(kByteOrderMark)) return false;
  text.remove_prefix(kByteOrderMark.size());
  return true;
}

}  // namespace kv
