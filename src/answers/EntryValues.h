#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/Text.h"
#include "flow/ConfigValues.h"

namespace kv {

// What is wrong with a value, in the words of a finding: wrong follows the setting's
// name and the value ("is not one of its screen's choices").
struct ValueProblem {
  std::string wrong;
  std::string right;
};

// A value as the entry's screen would take it, or why the screen would not.
struct TakenValue {
  Text stored;
  std::optional<ValueProblem> problem;
};

// Takes text as entry's screen would, by the screens' own rules (EntryRules): a choice
// is one of the values its keys store; a field takes the characters it can show, as
// many as it holds (blanks at the end aside), and stores them without blanks at the
// ends, the modem commands in capitals. A transfer program is "not used" for one blank,
// and for an empty text unless quoted, which is a field left empty.
TakenValue takeValue(EntryNumber entry, std::string_view text, bool quoted);

// A stored value that its screen takes although the screen's text asks for another: a
// wait or number of pages outside the range stated, phone digits that are not four.
std::optional<ValueProblem> statedProblem(EntryNumber entry, std::string_view stored);

}  // namespace kv
