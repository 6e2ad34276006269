/*
 * Turns one line of plain-mode input into the keys a waiting prompt expects, or a refusal naming
 * what it would take, with keys left empty. answerFor picks the handler by request kind:
 * answerChoice tries an empty line, then a single key, then the legend's words; answerField checks
 * the line against the field's width; AnyKey takes any line as RETURN.
 */
#include "plain/PlainAnswers.h"

#include <algorithm>
#include <vector>

#include "console/FieldEditor.h"
#include "console/Key.h"
#include "console/KeyPrompts.h"
#include "console/Text.h"
#include "plain/PlainWords.h"

namespace kv {

namespace {

// How a refusal names a key: RETURN is the empty line that gives it.
std::string nameOf(char key) {
  if (key == kReturn[0]) return "an empty line";
  if (key == kEscape[0]) return "ESCAPE";
  return std::string(1, key);
}

// "1 or 2", "3, 1 or 2", "an empty line, ESCAPE or a letter A-to-K".
std::string namesOf(std::string_view keys) {
  std::vector<std::string> names;
  for (std::size_t at = 0; at < keys.size();) {
    // A run is at least one key so the loop always advances; a key that is neither RETURN, ESCAPE
    // nor printable is left unnamed.
    const std::size_t run = std::max<std::size_t>(letterRunAt(keys, at), 1);
    if (run > 1)
      names.push_back("a letter " + letterRange(keys[at], keys[at + run - 1]));
    else if (keys[at] == kReturn[0] || keys[at] == kEscape[0] || isPrintable(keys[at]))
      names.push_back(nameOf(keys[at]));
    at += run;
  }
  return joinedList(names, " or ");
}

PlainAnswer refused(std::string reason) {
  return {{}, std::move(reason)};
}

bool sameInAnyCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return foldToUpper(std::string_view(&x, 1)) == foldToUpper(std::string_view(&y, 1));
  });
}

PlainAnswer answerChoice(const AnswerLine& line, const KeyRequest& request,
                         std::span<const KeyWord> words) {
  const std::string_view text = line.text;
  const std::string_view accepted = request.accepted;
  // A cut line is never empty in effect, so it cannot stand for RETURN.
  if (!line.cut && text.empty() && accepted.find(kReturn[0]) != std::string_view::npos)
    return {std::string(kReturn), {}};
  if (!line.cut && text.size() == 1) {
    const Key key = request.fold ? foldToUpper(text) : Key(text);
    // The key is matched after folding, but the keys returned are the text as typed.
    if (accepted.find(key[0]) != std::string_view::npos) return {std::string(text), {}};
  }
  for (const KeyWord& word : words)
    if (!line.cut && sameInAnyCase(text, word.word)) return {std::string(1, word.key), {}};
  return refused("Please answer " + namesOf(accepted) + ".");
}

PlainAnswer answerField(const AnswerLine& line, const KeyRequest& request) {
  const FieldFit fit = fitInField(line.text, request.width());
  // A line that cannot be shown is refused for that reason before its length is judged.
  if (fit == FieldFit::Unshowable)
    return refused("Please type only ASCII letters, digits, blanks and punctuation.");
  if (line.cut || fit == FieldFit::TooLong)
    return refused("Please type at most " + std::to_string(request.width()) + " characters.");
  // The field's keys are the text then RETURN, so "COM1" gives the four characters followed by
  // kReturn.
  return {std::string(line.text) + std::string(kReturn), {}};
}

}  // namespace

PlainAnswer answerFor(const AnswerLine& line, const KeyRequest& request,
                      std::span<const KeyWord> words) {
  switch (request.kind) {
    case KeyRequest::Kind::Choice:
      return answerChoice(line, request, words);
    case KeyRequest::Kind::Field:
      return answerField(line, request);
    case KeyRequest::Kind::AnyKey:
      break;
  }
  return {std::string(kReturn), {}};
}

}  // namespace kv
