#include <span>

#include "console/KeyPrompts.h"
#include "screens/EntryRoutines.h"
#include "screens/ScreenLayout.h"

namespace kv {

namespace {

// A key and the value it stores; the value is also what the screen echoes.
struct ChoiceOption {
  char key;
  std::string_view stored;
};

struct ChoiceScreen {
  EntryNumber entry;
  Paragraph paragraph;
  std::span<const std::string_view> legend;  // explanation and key pieces in turn
  std::span<const ChoiceOption> options;
  bool showsCursor;  // made visible right before the wait
};

constexpr std::string_view kPortLegend[] = {"Select COM", "1 ",  "or COM", "2 ", "by pressing ",
                                            "1 ",         "or ", "2",      ": "};
constexpr ChoiceOption kPortOptions[] = {{'1', "1"}, {'2', "2"}};

constexpr std::string_view kSpeedLegend[] = {
    "Select ", "3",  "00, ", "1",   "200 or ", "2", "400 by pressing ",
    "3",       ", ", "1 ",   "or ", "2",       ": "};
constexpr ChoiceOption kSpeedOptions[] = {{'3', "300"}, {'1', "1200"}, {'2', "2400"}};

constexpr ChoiceScreen kChoiceScreens[] = {
    {1, kComPortParagraph, kPortLegend, kPortOptions, true},
    {3, kInitialSpeedParagraph, kSpeedLegend, kSpeedOptions, false},
};

const ChoiceOption& chooseOption(Session& session, std::span<const ChoiceOption> options) {
  Text accepted;
  for (const ChoiceOption& option : options) accepted += option.key;
  const Key key = readChoiceKey(session.console, session.terminal, accepted, false);
  return options[accepted.find(key[0])];
}

}  // namespace

void runChoiceEntry(Session& session, EntryNumber entry) {
  const ChoiceScreen& screen = rowForEntry<ChoiceScreen>(kChoiceScreens, entry);
  Console& console = session.console;
  beginEntryScreen(console, screen.paragraph);
  printKeyLegend(console, screen.legend);
  if (screen.showsCursor) console.locate(std::nullopt, std::nullopt, true);
  const ChoiceOption& chosen = chooseOption(session, screen.options);
  session.values.set(entry, Text(chosen.stored));
  console.printLine(chosen.stored);
  console.printLine("");
  awaitContinue(console, session.terminal);
}

}  // namespace kv
