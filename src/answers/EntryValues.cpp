/*
 * Applies each entry's screen rules to a value text, giving the stored value or a ValueProblem
 * worded for a finding. takeValue dispatches on the rule's kind. A choice must equal one of its
 * stored values exactly, and a transfer program may be "not used". Everything else goes through
 * the field editor's own fitting and storing, so a file is judged as typing would be.
 * statedProblem then holds a stored value to the number its screen's text states: an exact count
 * of digits or a range.
 */
#include "answers/EntryValues.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "console/FieldEditor.h"
#include "screens/EntryRules.h"

namespace kv {

namespace {

// "1 or 2", "300, 1200 or 2400".
std::string choicesOf(const EntryRule& rule) {
  std::vector<Text> stored;
  for (const EntryChoice& choice : rule.choices) stored.emplace_back(choice.stored);
  return joinedList(stored, " or ");
}

TakenValue refused(std::string wrong, std::string right) {
  return {{}, ValueProblem{std::move(wrong), std::move(right)}};
}

TakenValue takeChoice(const EntryRule& rule, std::string_view text) {
  for (const EntryChoice& choice : rule.choices)
    if (text == choice.stored) return {Text(choice.stored), std::nullopt};
  // For example, choices storing 1 and 2 give "1 or 2 would be right".
  return refused("is not one of its screen's choices", choicesOf(rule) + " would be right");
}

// As the field editor would leave it: it refuses what it cannot show and what does not
// fit, which a file must not lose without a word, and drops blanks at the ends.
TakenValue takeTyped(const EntryRule& rule, std::string_view text) {
  const FieldFit fit = fitInField(text, rule.width);
  if (fit == FieldFit::Unshowable)
    return refused("holds a character its field cannot take",
                   "only ASCII letters, digits, blanks and punctuation would be right");
  if (fit == FieldFit::TooLong) {
    // Trailing blanks are not counted, as in fitInField: "ABC  " in a field 2 wide is reported as
    // 3 characters.
    const std::size_t typed = text.find_last_not_of(' ') + 1;
    return refused("is " + std::to_string(typed) + " characters long, more than its field holds",
                   "at most " + std::to_string(rule.width) + " characters would be right");
  }
  // Blanks at both ends are dropped before storedFromField, as editField does with what was typed.
  return {storedFromField(rule, trimBlanks(text)), std::nullopt};
}

bool meets(const StatedNumber& stated, std::string_view text) {
  // Only bare digits pass: an empty text, a sign or a blank fails before any parsing.
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  // A digit count ignores value, so "0123" meets a rule of four digits.
  if (stated.digits != 0) return text.size() == static_cast<std::size_t>(stated.digits);
  int number = 0;
  // A number too large for int makes from_chars fail, which counts as not meeting the range.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc{} && number >= stated.least && number <= stated.most;
}

}  // namespace

TakenValue takeValue(EntryNumber entry, std::string_view text, bool quoted) {
  const EntryRule& rule = entryRule(entry);
  if (rule.kind == EntryKind::Choice) return takeChoice(rule, text);
  // An unquoted empty text means "not used". A quoted empty text goes on to takeTyped as an empty
  // field.
  if (rule.kind == EntryKind::Transfer && (text == kNotUsed || (text.empty() && !quoted)))
    return {Text(kNotUsed), std::nullopt};
  return takeTyped(rule, text);
}

std::optional<ValueProblem> statedProblem(EntryNumber entry, std::string_view stored) {
  const std::optional<StatedNumber>& stated = entryRule(entry).stated;
  // Entries with no stated number never get a problem here.
  if (!stated || meets(*stated, stored)) return std::nullopt;
  if (stated->digits != 0) {
    const std::string digits = std::to_string(stated->digits) + " digits";
    return ValueProblem{"is not " + digits + ", as its screen asks", digits + " would be right"};
  }
  return ValueProblem{"is outside the range its screen states",
                      "a number from " + std::to_string(stated->least) + " to " +
                          std::to_string(stated->most) + " would be right"};
}

}  // namespace kv
