#pragma once

#include <string_view>

namespace kv {

// The step of writing KV.CNF that failed; each has its own report location.
enum class WriteStep { Open, Write, Sync, Close, Rename };

// Thrown by writeConfigFile with the system's errno; turned into the report's
// message in one place (messageForError).
struct FileWriteError {
  WriteStep step;
  int error;
};

// The report's message for an errno, e.g. ENOENT gives "Path not found".
std::string_view messageForError(int error);

// The report's nine-character location of a step, "XXXX:XXXX" in upper-case hex.
std::string_view locationOf(WriteStep step);

}  // namespace kv
