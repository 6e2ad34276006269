#include "console/KeyPrompts.h"
#include "console/Palette.h"
#include "screens/EntryRoutines.h"
#include "screens/ScreenLayout.h"

namespace kv {

namespace {

struct TypedScreen {
  EntryNumber entry;
  Paragraph paragraph;
  std::string_view label;  // the field starts where it ends
  int width;
  std::string_view startText;  // never the value already held
  bool storesCapitals;         // modem commands: a to z stored as capitals
};

constexpr TypedScreen kTypedScreens[] = {
    {2, kInitStringParagraph, "Initialization string: ", 40, "ATZ", true},
    {4, kDialCommandParagraph, "Modem dialing command: ", 40, "ATDT", true},
    {5, kPhoneDigitsParagraph, "Four phone number digits: ", 4, "9999", false},
    {6, kCarrierWaitParagraph, "Wait for connection: ", 2, "45", false},
    {7, kScrollbackPagesParagraph, "Pages in scroll back buffer: ", 2, "10", false},
};

// The field keeps showing what was typed; only the stored text carries the capitals.
Text withCapitals(Text text) {
  for (char& c : text) c = foldToUpper(std::string_view(&c, 1))[0];
  return text;
}

}  // namespace

void runTypedEntry(Session& session, EntryNumber entry) {
  const TypedScreen& screen = rowForEntry<TypedScreen>(kTypedScreens, entry);
  Console& console = session.console;
  beginEntryScreen(console, screen.paragraph);
  console.print(screen.label);
  const Text typed = editNewField(session, screen.startText, screen.width);
  session.values.set(entry, screen.storesCapitals ? withCapitals(typed) : typed);
  console.setColours(kExplanationColours);
  console.printLine("");
  console.printLine("");
  awaitContinue(console, session.terminal);
}

}  // namespace kv
