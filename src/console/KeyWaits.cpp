/*
 * Draws the screen before every wait, so the user sees the latest picture whenever a key is asked
 * for.
 */
#include "console/KeyWaits.h"

namespace kv {

Key nextKey(const Console& console, Terminal& terminal, const KeyRequest& request) {
  terminal.present(console);
  return terminal.waitKey(request);
}

void waitAnyKey(const Console& console, Terminal& terminal) {
  terminal.discardKeys();
  nextKey(console, terminal, KeyRequest{});
}

}  // namespace kv
