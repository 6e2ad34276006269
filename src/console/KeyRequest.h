#pragma once

#include <string_view>

namespace kv {

// What a wait for a key asks of the user. A terminal that shows the whole screen has no
// use for it; one that speaks in lines needs it to ask the question and to turn an
// answer into keys.
struct KeyRequest {
  enum class Kind {
    AnyKey,  // any key at all: the failure report's last wait
    Choice,  // one key of accepted; a continue prompt is the choice of RETURN and ESCAPE
    Field,   // keys for the field in columns firstColumn to lastColumn of the cursor's row
  };

  Kind kind = Kind::AnyKey;
  std::string_view accepted;  // one character a key
  bool fold = false;          // a to z count as their capitals
  int firstColumn = 0;
  int lastColumn = 0;

  static constexpr KeyRequest choice(std::string_view accepted, bool fold) {
    return {Kind::Choice, accepted, fold, 0, 0};
  }
  static constexpr KeyRequest field(int firstColumn, int lastColumn) {
    return {Kind::Field, {}, false, firstColumn, lastColumn};
  }
  constexpr int width() const { return lastColumn - firstColumn + 1; }
};

}  // namespace kv
