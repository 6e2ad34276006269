#pragma once

#include "console/Console.h"
#include "console/Palette.h"
#include "console/Terminal.h"
#include "console/Text.h"

namespace kv {

// Lets the user keep or retype value in the field startColumn..endColumn of the
// cursor's row; returns on RETURN with the result trimmed of blanks.
void editField(Console& console, Terminal& terminal, Text& value, int startColumn, int endColumn,
               Colours colours);

}  // namespace kv
