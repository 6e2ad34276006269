/*
 * Rewrites the review screen for the ear: reviewLine recasts a value row as its key, setting name
 * and value, and withLetterRanges shortens runs of capitals into ranges. Both check accepted, so
 * only keys the current choice takes are rewritten.
 */
#include "plain/ReviewLines.h"

#include <algorithm>

#include "plain/PlainWords.h"

namespace kv {

namespace {

bool takes(std::string_view accepted, char key) {
  return accepted.find(key) != std::string_view::npos;
}

std::string valueWords(std::string_view value) {
  if (value.empty()) return std::string(kEmptyValue);
  if (value == " ") return std::string(kNotUsedValue);
  return '"' + std::string(value) + '"';
}

}  // namespace

std::optional<std::string> reviewLine(std::string_view row, std::string_view accepted) {
  constexpr std::string_view kOpening = ") \"";
  // The row needs a lower-case letter, `) "` and a closing quote, at least 5 characters. For `b)
  // "ATZ"` (8 characters) the key is 'B', the index 1, and the value is substr(4, 8-3-2=3) =
  // "ATZ"; `a) ""` gives an empty value, said as "empty".
  if (row.size() < 1 + kOpening.size() + 1 || row.substr(1, kOpening.size()) != kOpening ||
      !row.ends_with('"') || row[0] < 'a' || row[0] > 'z')
    return std::nullopt;
  const char key = static_cast<char>(row[0] - 'a' + 'A');
  const auto index = static_cast<std::size_t>(key - 'A');
  // Letters past the settings' count have no name and are left alone.
  if (!takes(accepted, key) || index >= std::size(kSettingNames)) return std::nullopt;
  const std::string_view value = row.substr(1 + kOpening.size(), row.size() - kOpening.size() - 2);
  return std::string(1, key) + ": " + std::string(kSettingNames[index]) + ": " + valueWords(value);
}

std::string withLetterRanges(std::string_view prompt, std::string_view accepted) {
  std::string said;
  for (std::size_t at = 0; at < prompt.size();) {
    const std::size_t run = letterRunAt(prompt, at);
    const std::size_t end = at + run;
    // The run must stand alone, with a blank or the start before it and a blank, period or the end
    // after it: "Press ABCDEFGHIJK." becomes "Press A-to-K.".
    const bool isWord = (at == 0 || prompt[at - 1] == ' ') &&
                        (end == prompt.size() || prompt[end] == ' ' || prompt[end] == '.');
    const std::string_view letters = prompt.substr(at, run);
    if (run > 0 && isWord &&
        std::all_of(letters.begin(), letters.end(), [&](char c) { return takes(accepted, c); })) {
      said += letterRange(letters.front(), letters.back());
      at = end;
    } else {
      said += prompt[at++];
    }
  }
  return said;
}

}  // namespace kv
