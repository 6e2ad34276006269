#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "console/Text.h"
#include "flow/ConfigValues.h"

namespace kv {

// What each entry's screen can store and what its texts state about the value: one
// table, which the entry screens and the reference page read, and so does whatever
// takes a value without a screen (an answers file, the check of KV.CNF).

enum class EntryKind {
  Choice,    // one key of a fixed set: entries 1 and 3
  Typed,     // a field: entries 2 and 4 (stored in capitals), 5, 6 and 7
  Transfer,  // Y and a field, or N for "not used": entries 8 to 11
};

// A key and the value it stores; the value is also what the screen echoes.
struct EntryChoice {
  char key;
  std::string_view stored;
};

// A number the screen's text asks for but no screen checks: from least to most, written
// with exactly digits digits where digits is not 0.
struct StatedNumber {
  int least;
  int most;
  int digits;  // 0: any number of digits
};

struct EntryRule {
  EntryNumber entry;
  EntryKind kind;
  std::string_view distributed;          // the value as Kestrovane comes, on the reference page
  std::span<const EntryChoice> choices;  // Choice: the keys and what each stores
  int width;                             // Typed, Transfer: the field's columns
  std::string_view startText;            // the field's, never the value already held
  bool storesCapitals;                   // a to z stored as A to Z
  std::optional<StatedNumber> stated;    // what the text asks for, if anything
};

// One blank tells Kestrovane that a transfer program is not used.
inline constexpr std::string_view kNotUsed = " ";

// The rule of entry, 1 to 11.
const EntryRule& entryRule(EntryNumber entry);

// What a field's screen stores of the text its field editor returned: the modem
// commands' small letters as capitals; the field itself keeps showing what was typed.
Text storedFromField(const EntryRule& rule, Text typed);

}  // namespace kv
