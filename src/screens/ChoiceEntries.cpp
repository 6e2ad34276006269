/*
 * Runs the one-key entry screens. Each entry's row in kChoiceScreens gives its paragraph and key
 * legend. The keys, and what each stores, come from the entry's rule. The chosen option's stored
 * value is saved in the session and echoed, and then the screen waits to continue.
 */
#include <span>

#include "console/KeyPrompts.h"
#include "screens/EntryRoutines.h"
#include "screens/EntryRules.h"
#include "screens/ScreenLayout.h"

namespace kv {

namespace {

// The keys and what each stores are the entry's rule (EntryRules).
struct ChoiceScreen {
  EntryNumber entry;
  Paragraph paragraph;
  std::span<const std::string_view> legend;  // explanation and key pieces in turn
  bool showsCursor;                          // made visible right before the wait
};

// The pieces alternate, explanation first and then a key, so printKeyLegend can set the keys
// apart.
constexpr std::string_view kPortLegend[] = {"Select COM", "1 ",  "or COM", "2 ", "by pressing ",
                                            "1 ",         "or ", "2",      ": "};

constexpr std::string_view kSpeedLegend[] = {
    "Select ", "3",  "00, ", "1",   "200 or ", "2", "400 by pressing ",
    "3",       ", ", "1 ",   "or ", "2",       ": "};

constexpr ChoiceScreen kChoiceScreens[] = {
    {1, kComPortParagraph, kPortLegend, true},
    {3, kInitialSpeedParagraph, kSpeedLegend, false},
};

const EntryChoice& chooseOption(Session& session, std::span<const EntryChoice> options) {
  Text accepted;
  for (const EntryChoice& option : options) accepted += option.key;
  const Key key = readChoiceKey(session.console, session.terminal, accepted, false);
  // accepted lists the keys in the options' order, so the position of the pressed key's first byte
  // is its option's index. For the speeds, accepted is "312", so a 1 gives index 1, which stores
  // "1200".
  return options[accepted.find(key[0])];
}

}  // namespace

void runChoiceEntry(Session& session, EntryNumber entry) {
  const ChoiceScreen& screen = rowForEntry<ChoiceScreen>(kChoiceScreens, entry);
  Console& console = session.console;
  beginEntryScreen(console, screen.paragraph);
  printKeyLegend(console, screen.legend);
  if (screen.showsCursor) console.locate(std::nullopt, std::nullopt, true);
  const EntryChoice& chosen = chooseOption(session, entryRule(entry).choices);
  session.values.set(entry, Text(chosen.stored));
  console.printLine(chosen.stored);
  console.printLine("");
  awaitContinue(console, session.terminal);
}

}  // namespace kv
