/*
 * Splits a screen row into blank-separated words and keeps each word whose cells hold exactly one
 * key name in the key colours, folded when asked, that the prompt accepts. keyWordsOf walks the
 * row once, and addIfKeyWord builds the word, counts its key cells and trims trailing punctuation
 * before judging it.
 */
#include "plain/KeyWords.h"

#include "console/KeyPrompts.h"
#include "console/Palette.h"

namespace kv {

namespace {

bool isKeyName(const Cell& cell) {
  // A blank in the key colours is spacing, not a key.
  return cell.colours() == kKeyNameColours && cell.code != ' ';
}

bool endsWords(char c) {
  return c == ',' || c == ':' || c == ';' || c == '.' || c == '?' || c == '!';
}

// The word in cells [first, end) if exactly one of its characters is an accepted key.
void addIfKeyWord(std::vector<KeyWord>& words, const Console::Row& cells, std::size_t first,
                  std::size_t end, std::string_view accepted, bool fold) {
  std::string word;
  int keys = 0;
  char key = 0;
  for (std::size_t at = first; at < end; ++at) {
    const char c = static_cast<char>(cells[at].code);
    word += c;
    if (!isKeyName(cells[at])) continue;
    ++keys;
    key = fold ? foldToUpper(std::string_view(&c, 1))[0] : c;
  }
  while (!word.empty() && endsWords(word.back())) word.pop_back();
  // The size test drops a word that is only its key; for example "COM1," loses its comma and gives
  // "COM1" for 1.
  if (keys == 1 && word.size() > 1 && accepted.find(key) != std::string_view::npos)
    words.push_back({std::move(word), key});
}

}  // namespace

std::vector<KeyWord> keyWordsOf(const Console& screen, int row, std::string_view accepted,
                                bool fold) {
  std::vector<KeyWord> words;
  const Console::Row& cells = screen.row(row);
  for (std::size_t at = 0; at < cells.size();) {
    if (cells[at].code == ' ') {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < cells.size() && cells[end].code != ' ') ++end;
    addIfKeyWord(words, cells, at, end, accepted, fold);
    at = end;
  }
  return words;
}

}  // namespace kv
