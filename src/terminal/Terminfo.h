#pragma once

#include <optional>

#include "terminal/TerminalAbilities.h"

namespace kv {

// What the system's terminfo entry for term says of how the terminal on descriptor
// erases: back colour erase ("bce"), erase-characters ("ech") and erase to the end of
// the line ("el"). Nothing when term is unset or the system has no entry for it. Read
// through libtinfo, once at start.
std::optional<TerminalAbilities> terminfoAbilities(const char* term, int descriptor);

}  // namespace kv
