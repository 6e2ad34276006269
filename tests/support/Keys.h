#pragma once

#include <string>

namespace kv::test {

// Keys as the keyboard delivers them, for scripts of keys.
inline const std::string kRet = "\r";
inline const std::string kEsc = "\x1b";
inline const std::string kBs = "\b";
inline const std::string kTab = "\t";
// Code 127 as a key: the screens drop it (the terminal adapter makes Backspace's 127 code 8).
inline const std::string kDelete = "\x7f";
inline const std::string kHighCode = "\xc8";
// Keys without a character code arrive as code 0 and a scan code.
inline const std::string kCursorUp("\0H", 2);
inline const std::string kFunctionKey1("\0;", 2);

}  // namespace kv::test
