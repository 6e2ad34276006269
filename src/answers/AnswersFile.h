#pragma once

#include <string_view>
#include <vector>

#include "answers/Finding.h"
#include "flow/ConfigValues.h"

namespace kv {

// A keyed answers file read: the eleven values, and everything found wrong, in line
// order. With any finding that is not a warning, nothing may be written.
struct ParsedAnswers {
  ConfigValues values;
  std::vector<Finding> findings;

  bool hasProblems() const;
};

// Reads lines "name = value" in any order; a line whose first character that is not a
// blank is "#" is a comment, and blank lines are ignored. A UTF-8 byte order mark and
// CR LF or CR line ends are taken. A value in double quotes keeps the blanks at its
// ends. Each value is taken as its screen would take it; a name left out takes the
// value as distributed. Every unknown name, name given twice, value its screen would
// not take and line that is not "name = value" is a problem; a value outside what its
// screen's text states is a warning.
ParsedAnswers parseAnswers(std::string_view text);

}  // namespace kv
