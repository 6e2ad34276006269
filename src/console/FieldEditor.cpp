#include "console/FieldEditor.h"

#include <algorithm>
#include <optional>

#include "console/KeyWaits.h"

namespace kv {

namespace {

// Draws text over the field with the cursor hidden, so it never flickers across the
// field, then shows it on the field's first column.
void showInField(Console& console, int startColumn, std::string_view text) {
  console.locate(std::nullopt, startColumn, false);
  console.print(text);
  console.locate(std::nullopt, startColumn, true);
}

// The next key the field can use; every other key is taken and dropped.
Key readFieldKey(const Console& console, Terminal& terminal, const KeyRequest& field,
                 bool takesBackspace) {
  for (;;) {
    Key key = nextKey(console, terminal, field);
    if (key == kReturn || isPrintable(key)) return key;
    if (takesBackspace && key == kBackspace) return key;
  }
}

// Blanks the character before the cursor and leaves the cursor on it.
void eraseLast(Console& console, Text& working) {
  const int column = console.cursorColumn() - 1;
  console.locate(std::nullopt, column, false);
  console.print(" ");
  console.locate(std::nullopt, column, true);
  working.pop_back();
}

// The first printable key throws the old value away: the field starts anew with it.
Text typeNewValue(Console& console, Terminal& terminal, const KeyRequest& field, const Key& first) {
  const int startColumn = field.firstColumn;
  const auto width = static_cast<std::size_t>(field.width());
  showInField(console, startColumn, repeatChar(' ', field.width()));
  Text working = first;
  console.print(first);
  for (;;) {
    const Key key = readFieldKey(console, terminal, field, true);
    if (key == kReturn) return working;
    if (key == kBackspace) {
      if (console.cursorColumn() > startColumn) eraseLast(console, working);
    } else if (working.size() < width) {
      working += key;
      console.print(key);
    }
  }
}

}  // namespace

FieldFit fitInField(std::string_view text, int width) {
  if (!std::all_of(text.begin(), text.end(), [](char c) { return isPrintable(c); }))
    return FieldFit::Unshowable;
  const std::size_t typed = text.find_last_not_of(' ') + 1;  // 0 for blanks only
  return typed > static_cast<std::size_t>(std::max(width, 0)) ? FieldFit::TooLong : FieldFit::Fits;
}

void editField(Console& console, Terminal& terminal, Text& value, int startColumn, int endColumn,
               Colours colours) {
  const KeyRequest field = KeyRequest::field(startColumn, endColumn);
  Text working = padToWidth(value, field.width());
  console.setColours(colours);
  showInField(console, startColumn, working);
  const Key first = readFieldKey(console, terminal, field, false);
  if (first != kReturn) working = typeNewValue(console, terminal, field, first);
  value = trimBlanks(working);
}

}  // namespace kv
