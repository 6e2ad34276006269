#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "flow/ConfigValues.h"
#include "flow/writer/FileWriteError.h"

namespace kv {

// The eleven lines, each: quote, value, quote, CR LF.
std::string formatConfigFile(const ConfigValues& values);

// Replaces KV.CNF in directory with the values, never leaving a half-written file where
// it can be replaced whole, and keeping what the user had on it but set-id bits and file
// capabilities. Throws FileWriteError;
// the step tells whether an existing file is as it was (keepsOldFile). Returns the
// reason when the file is in place but its directory could not be flushed to disk.
std::optional<UnconfirmedWrite> writeConfigFile(const ConfigValues& values,
                                                const std::filesystem::path& directory);

// Writes contents as the file name in directory with the same safety, for the files that
// go with KV.CNF (a record of the values). The name is taken as it is, in its own case.
std::optional<UnconfirmedWrite> writeFileSafely(std::string_view contents,
                                                const std::filesystem::path& directory,
                                                const std::string& name);

}  // namespace kv
