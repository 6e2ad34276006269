// What the whole-program fuzzers share: their checks and the one directory they write in.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "flow/ConfigValues.h"

namespace kv::fuzz {

inline void require(bool condition) {
  if (!condition) std::abort();
}

// One directory for the whole fuzzing process, on a memory file system where there
// is one, since the writer syncs to disk.
inline const std::filesystem::path& workDirectory() {
  static const std::filesystem::path directory = [] {
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
    std::string pattern = (base / "kv-fuzz-XXXXXX").string();
    require(::mkdtemp(pattern.data()) != nullptr);
    return std::filesystem::path(pattern);
  }();
  static const bool removedAtExit = std::atexit([] {
                                      std::error_code ignored;
                                      std::filesystem::remove_all(workDirectory(), ignored);
                                    }) == 0;
  require(removedAtExit);
  return directory;
}

// Eleven lines, each a quoted value of 0 to 40 characters " " to "~" and CR LF.
inline void requireConfigFile(const std::string& contents) {
  std::size_t at = 0;
  for (int line = 0; line < kEntryCount; ++line) {
    require(at < contents.size() && contents[at] == '"');
    const std::size_t close = contents.find("\"\r\n", at + 1);
    require(close != std::string::npos && close - at - 1 <= 40);
    for (std::size_t i = at + 1; i < close; ++i) require(contents[i] >= ' ' && contents[i] <= '~');
    at = close + 3;
  }
  require(at == contents.size());
}

}  // namespace kv::fuzz
