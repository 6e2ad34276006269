#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kv {

// The words plain mode says of its own, beside what it reads from the screen, chosen
// to be heard well from a speech synthesiser. How a run ends is said in PlainEnding.

// The settings as the review's letters name them: A is KV.CNF's first line, K its
// eleventh. The screens name them only in sentences and column headings that do not
// read as names ("external   upload file transfer protocol #1 or 1 space").
inline constexpr std::string_view kSettingNames[] = {
    "Communication port",
    "Modem initialization string",
    "Initial modem speed",
    "Modem dialing command",
    "Last four digits of your phone number",
    "Time to wait for carrier",
    "Pages in scroll back buffer",
    "Upload protocol 1",
    "Download protocol 1",
    "Upload protocol 2",
    "Download protocol 2",
};

// A value on the review that a listener could not tell from another by its sound:
// nothing at all, and the one blank that tells Kestrovane a feature is not used.
inline constexpr std::string_view kEmptyValue = "empty";
inline constexpr std::string_view kNotUsedValue = "not used";

// Said once, before the first field: what a line does there that a key would not show.
inline constexpr std::string_view kFieldHint =
    "An empty line keeps the value in brackets; a line of one blank empties it.";

// text as plain mode says it: every character outside " " to "~" as a question mark, so
// that no control byte is ever written.
inline std::string sayable(std::string_view text) {
  std::string said(text);
  for (char& c : said)
    if (c < ' ' || c > '~') c = '?';
  return said;
}

inline bool isCapital(char c) {
  return c >= 'A' && c <= 'Z';
}

// How many capitals in alphabetical order begin at text[at], when there are three or
// more, as in "ABCDEFGHIJK"; 0 otherwise.
inline std::size_t letterRunAt(std::string_view text, std::size_t at) {
  std::size_t end = at + 1;
  while (end < text.size() && isCapital(text[end]) && text[end] == text[end - 1] + 1) ++end;
  return at < text.size() && isCapital(text[at]) && end - at >= 3 ? end - at : 0;
}

// A run of letters as a range. Joined by hyphens, a synthesiser spells both letters;
// "A to K" is heard as "uh to kay", the first letter taken for the article.
inline std::string letterRange(char first, char last) {
  return std::string(1, first) + "-to-" + std::string(1, last);
}

}  // namespace kv
