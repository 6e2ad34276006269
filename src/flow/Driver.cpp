#include "flow/Driver.h"

#include "console/Banner.h"
#include "console/ConsoleError.h"
#include "console/Palette.h"
#include "flow/FailureReport.h"
#include "flow/ReviewScreen.h"
#include "flow/writer/ConfigFileWriter.h"
#include "screens/EntryScreens.h"
#include "screens/Pages.h"

namespace kv {

namespace {

constexpr std::string_view kTitle = "Kestrovane Configuration Utility";
// Exactly 72 characters: the bar is computed from the length.
constexpr std::string_view kNotice =
    "RETURN accepts or goes on; ESCAPE at a prompt ends without saving KV.CNF";
static_assert(kNotice.size() == 72);

// The failure report of a console argument out of range.
constexpr std::string_view kConsoleLocation = "0C7A:0113";

void frameScreen(Console& console) {
  console.clearScreen();
  drawBanner(console, kTitle, 1, kBarColours);
  drawBanner(console, kNotice, kScreenRows, kBarColours);
  console.setViewport(2, 24);
  console.setColours(kExplanationColours);
  console.clearViewport();
}

[[noreturn]] void runScreens(Session& session) {
  frameScreen(session.console);
  showIntroduction(session);
  showReference(session);
  for (EntryNumber entry = 1; entry <= kEntryCount; ++entry) entryScreen(entry)(session);
  showReview(session);
}

}  // namespace

ExitReason runProgram(Session& session) {
  try {
    try {
      runScreens(session);
    } catch (const IllegalFunctionCall&) {
      reportErrorAndExit(session, "Illegal function call", kConsoleLocation);
    } catch (const FileWriteError& failure) {
      reportErrorAndExit(session, messageForError(failure.error), locationOf(failure.step));
    }
  } catch (const ProgramExit& end) {
    // An interrupt ends the run the way ESCAPE at a prompt does.
    if (end.reason == ExitReason::Interrupted) showExitScreen(session.console);
    return end.reason;
  }
}

}  // namespace kv
