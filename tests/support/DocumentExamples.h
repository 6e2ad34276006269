#pragma once

#include <string>

namespace kv::test {

// The body of the first here-document (from "<<'EOF'" to the line "EOF") in document,
// as the shell would give it: the documents' example of a keyed answers file.
inline std::string hereDocument(const std::string& document) {
  const std::string start = "<<'EOF'\n";
  const std::size_t begin = document.find(start);
  if (begin == std::string::npos) return {};
  const std::size_t body = begin + start.size();
  const std::size_t end = document.find("\nEOF\n", body);
  if (end == std::string::npos) return {};
  return document.substr(body, end + 1 - body);
}

}  // namespace kv::test
