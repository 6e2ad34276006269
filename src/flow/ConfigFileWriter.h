#pragma once

#include <filesystem>
#include <string>

#include "flow/ConfigValues.h"
#include "flow/FileWriteError.h"

namespace kv {

// The eleven lines, each: quote, value, quote, CR LF.
std::string formatConfigFile(const ConfigValues& values);

// Replaces KV.CNF in directory with the values, never leaving a half-written file.
// Throws FileWriteError; an existing file is then as it was.
void writeConfigFile(const ConfigValues& values, const std::filesystem::path& directory);

}  // namespace kv
