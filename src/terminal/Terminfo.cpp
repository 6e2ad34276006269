#include "terminal/Terminfo.h"

// Last: it defines a macro for every capability's long name (columns, lines, ...).
#include <term.h>

namespace kv {

namespace {

bool hasString(const char* capability) {
  const char* value = tigetstr(capability);
  // (char*)-1 says the name is not a string capability at all.
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

}  // namespace

std::optional<TerminalAbilities> terminfoAbilities(const char* term, int descriptor) {
  if (term == nullptr || *term == '\0') return std::nullopt;
  int found = 0;  // 1 once the entry is read
  setupterm(term, descriptor, &found);
  if (found != 1) return std::nullopt;
  const TerminalAbilities abilities{tigetflag("bce") == 1, hasString("ech"), hasString("el")};
  // The library made the entry its current terminal; nothing else uses it, so it goes.
  del_curterm(cur_term);
  return abilities;
}

}  // namespace kv
