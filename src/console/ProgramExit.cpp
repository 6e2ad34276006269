/*
 * Leaves the screen empty in the exit colours; restoreAndExit then unwinds the run with
 * ProgramExit Restored.
 */
#include "console/ProgramExit.h"

#include "console/Palette.h"

namespace kv {

void showExitScreen(Console& console) {
  console.setColours(kExitColours);
  console.clearScreen();
}

void restoreAndExit(Console& console) {
  showExitScreen(console);
  throw ProgramExit{ExitReason::Restored};
}

}  // namespace kv
