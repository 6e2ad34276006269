// Placeholder: the field editor arrives with its own change.
#include "console/FieldEditor.h"

namespace kv {

void editField(Session& session, Text& value, int, int, int, int) {
  while (session.nextKey() != kReturn) {
  }
  value = trimBlanks(value);
}

}  // namespace kv
