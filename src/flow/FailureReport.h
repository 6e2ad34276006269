#pragma once

#include <string>
#include <string_view>

#include "console/Text.h"
#include "flow/Session.h"
#include "flow/writer/FileWriteError.h"

namespace kv {

// The report's one line: "<message> in module KV-SETUP at address <location>".
Text reportLine(std::string_view message, std::string_view location);

// Told on standard error once the screen is gone: file is in place, but its directory
// could not be flushed to disk.
std::string unconfirmedLine(std::string_view file, const UnconfirmedWrite& unconfirmed);

// Prints the report's line below the cursor, waits for a key on a console, and ends the
// run without restoring the screen.
[[noreturn]] void reportErrorAndExit(Session& session, std::string_view message,
                                     std::string_view location);

}  // namespace kv
