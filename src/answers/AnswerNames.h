#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "flow/ConfigValues.h"

namespace kv {

// The names of the eleven settings in an answers file, in the order of KV.CNF's lines:
// port, init, speed, dial, phone, wait, pages, upload1, download1, upload2, download2.
std::string_view answerName(EntryNumber entry);

// The entry that name names, in small letters as written; nothing for any other text.
std::optional<EntryNumber> entryNamed(std::string_view name);

// "port, init, ..., download2", for a message that lists them.
std::string allAnswerNames();

}  // namespace kv
