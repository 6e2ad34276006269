#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "flow/ConfigValues.h"
#include "flow/writer/FileWriteError.h"

namespace kv {

// The values as a keyed answers file: a comment that says what it is, then one
// "name = value" line per setting in the order of KV.CNF, each written so that
// parseAnswers reads back the very same value.
std::string formatRecord(const ConfigValues& values);

// Writes the record of values as file, with KV.CNF's own safety. Throws FileWriteError;
// returns the reason when it is in place but could not be confirmed on disk.
std::optional<UnconfirmedWrite> writeRecord(const ConfigValues& values,
                                            const std::filesystem::path& file);

}  // namespace kv
