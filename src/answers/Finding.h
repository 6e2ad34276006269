#pragma once

#include <string>
#include <string_view>

namespace kv {

// Something wrong on a line of a file a user wrote by hand: an answers file or KV.CNF.
struct Finding {
  int line;
  std::string wrong;     // what is wrong
  std::string right;     // what would be right
  bool warning = false;  // doubtful only: an answers file is written all the same
};

// "FILE:LINE: what is wrong; what would be right" and a line feed, the form that
// editors and build tools jump to.
std::string describe(std::string_view file, const Finding& finding);

// text in double quotes as a message shows it: a byte other than " " to "~" as \xHH,
// and a text too long for one line of a message cut short with "...".
std::string shown(std::string_view text);

}  // namespace kv
