/*
 * Builds the program's key prompts on nextKey: a continue prompt, a wait that loops until an
 * accepted key comes, a legend printed in alternating colours, and a case fold that the choice
 * wait uses.
 */
#include "console/KeyPrompts.h"

#include "console/KeyWaits.h"
#include "console/Palette.h"
#include "console/ProgramExit.h"

namespace kv {

namespace {
// RETURN and ESCAPE: the only keys a continue prompt takes.
constexpr std::string_view kContinueKeys = "\r\x1b";
}  // namespace

void awaitContinue(Console& console, Terminal& terminal) {
  console.tabTo(kPromptColumn);
  console.print("Press RETURN to continue or ESCAPE to end. ");
  for (;;) {
    const Key key = nextKey(console, terminal, KeyRequest::choice(kContinueKeys, false));
    // RETURN returns to the caller and ESCAPE unwinds through ProgramExit, so the loop repeats
    // only for other keys.
    if (key == kReturn) return;
    if (key == kEscape) restoreAndExit(console);
  }
}

Key readChoiceKey(const Console& console, Terminal& terminal, std::string_view accepted,
                  bool fold) {
  for (;;) {
    Key key = nextKey(console, terminal, KeyRequest::choice(accepted, fold));
    if (fold) key = foldToUpper(key);
    if (key.size() == 1 && accepted.find(key[0]) != std::string_view::npos) return key;
  }
}

void printKeyLegend(Console& console, std::span<const std::string_view> pieces) {
  bool isKey = false;
  bool first = true;
  for (const std::string_view piece : pieces) {
    // The first piece keeps whatever foreground the console already has; each later piece takes
    // the explanation or key-name colour by its place.
    if (!first)
      console.setForeground(isKey ? kKeyNameColours.foreground : kExplanationColours.foreground);
    console.print(piece);
    first = false;
    isKey = !isKey;
  }
}

Key foldToUpper(std::string_view key) {
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z')
    return Key(1, static_cast<char>(key[0] & 0xDF));
  return Key(key);
}

}  // namespace kv
