#pragma once

#include <string_view>
#include <vector>

#include "answers/Finding.h"

namespace kv {

// Everything in contents that departs from KV.CNF as this program writes it, in line
// order: the format (eleven lines, each a value in double quotes ended by CR LF, nothing
// before or after) and each value its screen would not have stored or whose screen's
// text asks for another. Empty for a file the screens could have written.
std::vector<Finding> checkConfigFile(std::string_view contents);

}  // namespace kv
