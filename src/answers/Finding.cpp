/*
 * Formats a finding as one message line, and quotes values for messages by escaping each byte
 * isPrintable refuses and cutting text longer than 48 characters.
 */
#include "answers/Finding.h"

#include "console/Key.h"

namespace kv {

namespace {

// Longer than any value (40), shorter than what would swamp a line of a message.
constexpr std::size_t kLongestShown = 48;

void appendShown(std::string& out, char c) {
  if (isPrintable(c)) {
    out += c;
    return;
  }
  constexpr char kHex[] = "0123456789abcdef";
  // The unsigned cast keeps high bytes in 0 to 255, so both nibbles index kHex: 0xE9 becomes
  // "\xe9".
  const auto byte = static_cast<unsigned char>(c);
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

}  // namespace

std::string describe(std::string_view file, const Finding& finding) {
  std::string line(file);
  line += ':';
  line += std::to_string(finding.line);
  line += ": ";
  line += finding.wrong;
  line += "; ";
  line += finding.right;
  line += '\n';
  return line;
}

std::string shown(std::string_view text) {
  std::string out = "\"";
  for (const char c : text.substr(0, kLongestShown)) appendShown(out, c);
  out += '"';
  // "..." stands after the closing quote and only when text was cut.
  if (text.size() > kLongestShown) out += "...";
  return out;
}

}  // namespace kv
