#pragma once

#include "console/Text.h"
#include "flow/Session.h"

namespace kv {

// Lets the user keep or retype value in the field startColumn..endColumn of the
// cursor's row; returns on RETURN with the result trimmed of blanks.
void editField(Session& session, Text& value, int startColumn, int endColumn, int foreground,
               int background);

}  // namespace kv
