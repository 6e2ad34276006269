#include "console/KeyPrompts.h"
#include "console/Palette.h"
#include "screens/EntryRoutines.h"
#include "screens/EntryRules.h"
#include "screens/ScreenLayout.h"

namespace kv {

namespace {

// The field's width, starting text and capitals are the entry's rule (EntryRules).
struct TypedScreen {
  EntryNumber entry;
  Paragraph paragraph;
  std::string_view label;  // the field starts where it ends
};

constexpr TypedScreen kTypedScreens[] = {
    {2, kInitStringParagraph, "Initialization string: "},
    {4, kDialCommandParagraph, "Modem dialing command: "},
    {5, kPhoneDigitsParagraph, "Four phone number digits: "},
    {6, kCarrierWaitParagraph, "Wait for connection: "},
    {7, kScrollbackPagesParagraph, "Pages in scroll back buffer: "},
};

}  // namespace

void runTypedEntry(Session& session, EntryNumber entry) {
  const TypedScreen& screen = rowForEntry<TypedScreen>(kTypedScreens, entry);
  const EntryRule& rule = entryRule(entry);
  Console& console = session.console;
  beginEntryScreen(console, screen.paragraph);
  console.print(screen.label);
  // The field opens just after the label, since editNewField starts at the cursor; its result
  // passes through storedFromField before it is kept.
  session.values.set(entry,
                     storedFromField(rule, editNewField(session, rule.startText, rule.width)));
  console.setColours(kExplanationColours);
  console.printLine("");
  console.printLine("");
  awaitContinue(console, session.terminal);
}

}  // namespace kv
