#include "plain/WordWrap.h"

namespace kv {

namespace {

// Where the piece of line from at that fits width ends: after the last blank that
// leaves a word whole, or at width when a single word fills it.
std::size_t breakAt(std::string_view line, std::size_t at, std::size_t width) {
  if (line.size() - at <= width) return line.size();
  const std::size_t blank = line.rfind(' ', at + width);
  if (blank == std::string_view::npos || blank <= at) return at + width;
  return blank;
}

std::size_t skipBlanks(std::string_view line, std::size_t at) {
  while (at < line.size() && line[at] == ' ') ++at;
  return at;
}

}  // namespace

std::string wrapped(std::string_view line, std::size_t width) {
  if (width == 0) return std::string(line);
  std::string lines;
  for (std::size_t at = 0; at < line.size();) {
    std::size_t end = breakAt(line, at, width);
    const std::size_t next = skipBlanks(line, end);
    while (end > at && line[end - 1] == ' ') --end;
    if (!lines.empty()) lines += '\n';
    lines.append(line, at, end - at);
    at = next;
  }
  return lines;
}

}  // namespace kv
