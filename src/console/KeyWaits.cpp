#include "console/KeyWaits.h"

namespace kv {

Key nextKey(const Console& console, Terminal& terminal) {
  terminal.present(console);
  return terminal.waitKey();
}

void waitAnyKey(const Console& console, Terminal& terminal) {
  terminal.discardKeys();
  nextKey(console, terminal);
}

}  // namespace kv
