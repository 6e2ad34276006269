#pragma once

#include <string_view>
#include <vector>

#include "console/Console.h"
#include "plain/PlainAnswers.h"

namespace kv {

// The words of a key legend on row that stand for one of accepted's keys: a word that
// holds one character in the key names' colour, a key accepted (a to z as capitals
// with fold), stands for that key: "2400" for 2, "COM1" for 1, "Yes" for Y. Punctuation
// at a word's end is not part of it, and a word that is the key alone is left out.
std::vector<KeyWord> keyWordsOf(const Console& screen, int row, std::string_view accepted,
                                bool fold);

}  // namespace kv
