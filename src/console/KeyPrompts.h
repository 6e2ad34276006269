#pragma once

#include <span>
#include <string_view>

#include "console/Console.h"
#include "console/Key.h"
#include "console/Terminal.h"

namespace kv {

// Where every prompt starts on its row.
inline constexpr int kPromptColumn = 20;

// "Press RETURN to continue or ESCAPE to end. " at column 20; returns on RETURN,
// ends the run on ESCAPE.
void awaitContinue(Console& console, Terminal& terminal);

// Waits for a key whose single character is in accepted; with fold, a to z count as
// their capitals. Other keys are dropped.
Key readChoiceKey(const Console& console, Terminal& terminal, std::string_view accepted, bool fold);

// Explanation pieces in the explanation colour and key pieces in the key names' colour,
// alternating, explanation first.
void printKeyLegend(Console& console, std::span<const std::string_view> pieces);

// a to z become A to Z; every other key is returned unchanged.
Key foldToUpper(std::string_view key);

}  // namespace kv
