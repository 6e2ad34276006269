#pragma once

#include "flow/ConfigValues.h"
#include "flow/Session.h"

namespace kv {

// The three sequences the entry screens share. Each takes what differs for entry
// from its own table of screens.

// Entries chosen with one key: 1 and 3.
void runChoiceEntry(Session& session, EntryNumber entry);
// Entries typed into a field: 2 and 4 (stored in capitals), 5, 6 and 7.
void runTypedEntry(Session& session, EntryNumber entry);
// Transfer programs, declined with N or named with Y: 8 to 11.
void runTransferEntry(Session& session, EntryNumber entry);

}  // namespace kv
