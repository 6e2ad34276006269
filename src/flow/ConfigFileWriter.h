#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "flow/ConfigValues.h"

namespace kv {

// The step of writing KV.CNF that failed; each has its own report location.
enum class WriteStep { Open, Write, Sync, Close, Rename };

// Thrown by writeConfigFile with the system's errno; turned into the report's
// message in one place (messageForError).
struct FileWriteError {
  WriteStep step;
  int error;
};

// The eleven lines, each: quote, value, quote, CR LF.
std::string formatConfigFile(const ConfigValues& values);

// Replaces KV.CNF in directory with the values, never leaving a half-written file.
void writeConfigFile(const ConfigValues& values, const std::filesystem::path& directory);

std::string_view messageForError(int error);
std::string_view locationOf(WriteStep step);

}  // namespace kv
