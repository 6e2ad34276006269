#pragma once

#include <string_view>

#include "flow/Session.h"

namespace kv {

// Prints "<message> in module KV-SETUP at address <location>" below the cursor,
// waits for a key on a console, and ends the run without restoring the screen.
[[noreturn]] void reportErrorAndExit(Session& session, std::string_view message,
                                     std::string_view location);

}  // namespace kv
