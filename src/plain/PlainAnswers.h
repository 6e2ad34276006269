#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console/KeyRequest.h"

namespace kv {

// One line of plain mode's input, without its line end.
struct AnswerLine {
  std::string_view text;
  bool cut = false;  // longer than the reader keeps, so longer than any field
};

// A word that stands for a key of a choice, as the choice's legend shows it: "2400"
// for the key 2 at the speed.
struct KeyWord {
  std::string word;
  char key;
  bool operator==(const KeyWord&) const = default;
};

// What a line answers to a wait: the keys it stands for, one character a key, or, when
// the wait cannot take it, the one line that says why; the question is then asked again.
struct PlainAnswer {
  std::string keys;
  std::string refusal;
};

// The keys a line stands for. An empty line is RETURN wherever RETURN counts, and any
// line answers "any key". A field takes the line typed as its keys and RETURN, and
// refuses a line longer than the field (trailing blanks aside, which the field drops)
// or one with a character it cannot show, rather than cut it silently. A choice takes
// a line of one of its keys, a to z as capitals where it folds them, or one of words,
// in any case; a line of ESCAPE alone is ESCAPE where a prompt offers it. Anything else
// asks again, naming the keys.
PlainAnswer answerFor(const AnswerLine& line, const KeyRequest& request,
                      std::span<const KeyWord> words = {});

}  // namespace kv
