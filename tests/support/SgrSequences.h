#pragma once

#include <string>
#include <vector>

namespace kv::test {

// Every SGR sequence in bytes, whole ("\x1b[93;44m").
inline std::vector<std::string> colourSequences(const std::string& bytes) {
  std::vector<std::string> found;
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
       at = bytes.find("\x1b[", at + 1)) {
    const std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
    if (end != std::string::npos && bytes[end] == 'm')
      found.push_back(bytes.substr(at, end - at + 1));
  }
  return found;
}

// The parameters of every SGR sequence in bytes, one by one; an empty one reads "0".
inline std::vector<std::string> sgrParameters(const std::string& bytes) {
  std::vector<std::string> found;
  for (const std::string& sequence : colourSequences(bytes)) {
    std::string parameter;
    for (std::size_t i = 2; i < sequence.size(); ++i) {
      if (sequence[i] == ';' || sequence[i] == 'm') {
        found.push_back(parameter.empty() ? "0" : parameter);
        parameter.clear();
      } else {
        parameter += sequence[i];
      }
    }
  }
  return found;
}

}  // namespace kv::test
