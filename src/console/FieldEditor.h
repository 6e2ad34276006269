#pragma once

#include "console/Console.h"
#include "console/Palette.h"
#include "console/Terminal.h"
#include "console/Text.h"

namespace kv {

// What a field of width columns makes of a whole text typed into it: it takes only the
// characters " " to "~", and no more than its width, though blanks at the end beyond it
// do no harm, since the field drops them.
enum class FieldFit { Fits, Unshowable, TooLong };
FieldFit fitInField(std::string_view text, int width);

// Lets the user keep or retype value in the field startColumn..endColumn of the
// cursor's row; returns on RETURN with the result trimmed of blanks.
void editField(Console& console, Terminal& terminal, Text& value, int startColumn, int endColumn,
               Colours colours);

}  // namespace kv
