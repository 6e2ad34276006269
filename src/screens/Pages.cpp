// Placeholder: the pages arrive with their own change.
#include "screens/Pages.h"

#include "console/KeyPrompts.h"

namespace kv {

void showIntroduction(Session& session) {
  session.console.locate(9, 1, true);
  session.console.printLine("");
  awaitContinue(session);
}

void showReference(Session& session) {
  session.console.clearViewport();
  session.console.locate(3, 1);
  awaitContinue(session);
}

}  // namespace kv
