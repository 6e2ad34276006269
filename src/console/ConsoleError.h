#pragma once

namespace kv {

// A console operation was given an argument outside its range. The run ends with
// the failure report "Illegal function call".
struct IllegalFunctionCall {};

}  // namespace kv
