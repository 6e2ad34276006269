#include "plain/PlainAnswers.h"

#include <algorithm>
#include <vector>

#include "console/Key.h"
#include "console/KeyPrompts.h"

namespace kv {

namespace {

bool isShowable(char c) {
  return isPrintable(std::string_view(&c, 1));
}

// How a refusal names a key: RETURN is the empty line that gives it.
std::string nameOf(char key) {
  if (key == kReturn[0]) return "an empty line";
  if (key == kEscape[0]) return "ESCAPE";
  return std::string(1, key);
}

// Three or more capitals in a row, "ABCDEFGHIJK", read better as "A to K".
std::size_t letterRunFrom(std::string_view keys, std::size_t at) {
  std::size_t end = at + 1;
  while (end < keys.size() && keys[end] >= 'A' && keys[end] <= 'Z' &&
         keys[end] == keys[end - 1] + 1)
    ++end;
  return keys[at] >= 'A' && keys[at] <= 'Z' && end - at >= 3 ? end - at : 1;
}

// "1 or 2", "3, 1 or 2", "an empty line, ESCAPE or a letter from A to K".
std::string namesOf(std::string_view keys) {
  std::vector<std::string> names;
  for (std::size_t at = 0; at < keys.size();) {
    const std::size_t run = letterRunFrom(keys, at);
    if (run > 1)
      names.push_back("a letter from " + nameOf(keys[at]) + " to " + nameOf(keys[at + run - 1]));
    else if (keys[at] == kReturn[0] || keys[at] == kEscape[0] || isShowable(keys[at]))
      names.push_back(nameOf(keys[at]));
    at += run;
  }
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i];
  }
  return text;
}

PlainAnswer refused(std::string reason) {
  return {{}, std::move(reason)};
}

PlainAnswer answerChoice(const AnswerLine& line, const KeyRequest& request) {
  const std::string_view text = line.text;
  const std::string_view accepted = request.accepted;
  if (!line.cut && text.empty() && accepted.find(kReturn[0]) != std::string_view::npos)
    return {std::string(kReturn), {}};
  if (!line.cut && text.size() == 1) {
    const Key key = request.fold ? foldToUpper(text) : Key(text);
    if (accepted.find(key[0]) != std::string_view::npos) return {std::string(text), {}};
  }
  return refused("Please answer " + namesOf(accepted) + ".");
}

PlainAnswer answerField(const AnswerLine& line, const KeyRequest& request) {
  const std::string_view text = line.text;
  if (!std::all_of(text.begin(), text.end(), isShowable))
    return refused("Please type only ASCII letters, digits, blanks and punctuation.");
  const std::size_t typed = text.find_last_not_of(' ') + 1;  // 0 for blanks only
  if (line.cut || typed > static_cast<std::size_t>(std::max(request.width(), 0)))
    return refused("Please type at most " + std::to_string(request.width()) + " characters.");
  return {std::string(text) + std::string(kReturn), {}};
}

}  // namespace

PlainAnswer answerFor(const AnswerLine& line, const KeyRequest& request) {
  switch (request.kind) {
    case KeyRequest::Kind::Choice:
      return answerChoice(line, request);
    case KeyRequest::Kind::Field:
      return answerField(line, request);
    case KeyRequest::Kind::AnyKey:
      break;
  }
  return {std::string(kReturn), {}};
}

}  // namespace kv
