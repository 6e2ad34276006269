#pragma once

#include <string_view>
#include <vector>

namespace kv {

// How a line of a file ends. KV.CNF's lines end in CR LF; an answers file may come from
// any system.
enum class LineEnd { CrLf, Lf, Cr, None };

struct TextLine {
  int number;  // from 1
  std::string_view text;
  LineEnd end;
};

// The lines of text, each without its line end: CR LF, LF or CR alone. Text after the
// last line end is one more line, ended by None.
std::vector<TextLine> splitTextLines(std::string_view text);

// Drops a UTF-8 byte order mark from the start of text; whether there was one.
bool dropByteOrderMark(std::string_view& text);

}  // namespace kv
