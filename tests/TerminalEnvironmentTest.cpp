/*
 * Tests the pure functions that judge the terminal and environment: the size and stream check,
 * plain mode, the ssh hint, escape delay, colour mode, the keyboard protocol question, glyph set
 * and abilities. Each function takes plain values (a size, stream flags, environment strings or a
 * terminfo result), so the cases are tables fed straight in. The parameterized suites name each
 * case through PrintTo and a name generator.
 */
#include <gtest/gtest.h>

#include "terminal/KeyDecoder.h"
#include "terminal/TerminalEnvironment.h"

namespace kv {
namespace {

using namespace std::chrono_literals;

// One terminalProblem check: the window size, or nullopt when unknown; the expected message, or
// nullopt for none; and which standard streams are terminals.
struct TerminalCase {
  const char* name;
  std::optional<WindowSize> size;
  std::optional<std::string> problem;
  // Input flag first, output second. The ScreenToAFile case {true, false} is keys from a terminal
  // with output redirected.
  StandardStreams streams = {true, true};
};

void PrintTo(const TerminalCase& terminal, std::ostream* out) {
  *out << terminal.name;
}

class TerminalCheck : public testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalCheck, SaysWhatItNeedsAndWhatItFound) {
  // The message states both the 80 by 24 minimum and the size found, as columns then rows.
  EXPECT_EQ(terminalProblem(GetParam().size, GetParam().streams), GetParam().problem);
}

// 80 by 24 passes, though it is one row short of the screen. 79 columns or 23 rows fail. An
// unknown size is no problem. Output to a file while keys come from a terminal fails, but with
// both streams redirected the run counts as scripted and passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalCheck,
    testing::Values(
        TerminalCase{"WholeScreen", WindowSize{80, 25}, std::nullopt},
        TerminalCase{"CommonDefaultWindow", WindowSize{80, 24}, std::nullopt},
        TerminalCase{"Larger", WindowSize{200, 60}, std::nullopt},
        TerminalCase{"TooNarrow", WindowSize{79, 40},
                     "kv-setup needs a terminal of at least 80 columns and 24 rows; this one "
                     "has 79 columns and 40 rows"},
        TerminalCase{"TooShort", WindowSize{132, 23},
                     "kv-setup needs a terminal of at least 80 columns and 24 rows; this one "
                     "has 132 columns and 23 rows"},
        TerminalCase{"UnknownSize", std::nullopt, std::nullopt},
        TerminalCase{"ScreenToAFile",
                     std::nullopt,
                     "kv-setup needs its screen on the terminal it reads its keys from; "
                     "standard output is not a terminal",
                     {true, false}},
        TerminalCase{"ScriptedKeysAndScreenToAFile", std::nullopt, std::nullopt, {false, false}}),
    [](const testing::TestParamInfo<TerminalCase>& info) { return info.param.name; });

// A dumb terminal gets plain mode wherever a user sits at it; a script that pipes
// both ways keeps the scripted mode whatever TERM says.
TEST(PlainMode, ChosenForADumbTerminalWithAUserAtIt) {
  struct Case {
    const char* term;
    bool inputIsTerminal;
    bool outputIsTerminal;
    bool plain;
  };
  // Only "dumb" with at least one terminal stream picks plain mode. Dumb with both streams piped
  // stays scripted, and an empty TERM is not taken as dumb.
  const Case cases[] = {
      {"dumb", true, true, true},    {"dumb", true, false, true},  {"dumb", false, true, true},
      {"dumb", false, false, false}, {"xterm", true, true, false}, {"", true, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(choosesPlainMode(c.term, {c.inputIsTerminal, c.outputIsTerminal}), c.plain)
        << c.term << " " << c.inputIsTerminal << c.outputIsTerminal;
}

// The hint is for ssh without a terminal at the far end (SSH_CONNECTION without SSH_TTY)
// and neither stream a terminal; a pipe elsewhere, or a terminal anywhere, gets none.
TEST(SshHint, OnlyUnderSshWithoutATerminal) {
  struct Case {
    const char* connection;
    const char* tty;
    StandardStreams streams;
    bool hint;
  };
  // Only whether this value is set matters to the cases below, not its content.
  const char* connection = "192.0.2.7 50022 192.0.2.1 22";
  // Only the first row expects a hint. A set SSH_TTY, an unset connection, or either stream being
  // a terminal suppresses it. The test checks only whether a hint is returned, never its text.
  const Case cases[] = {
      {connection, nullptr, {false, false}, true},
      {connection, "/dev/pts/3", {false, false}, false},
      {nullptr, nullptr, {false, false}, false},
      {connection, nullptr, {true, false}, false},
      {connection, nullptr, {false, true}, false},
      {connection, nullptr, {true, true}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sshHint(c.connection, c.tty, c.streams).has_value(), c.hint)
        << (c.connection != nullptr) << (c.tty != nullptr) << c.streams.inputIsTerminal
        << c.streams.outputIsTerminal;
}

// Whole milliseconds are used as given, and values over 1000 are held at 1000, so 60000 gives
// 1000ms. Empty, non-numeric, negative or suffixed text falls back to the decoder's default.
TEST(EscapeDelay, FromTheEnvironmentWithinReason) {
  EXPECT_EQ(escapeDelayFrom(nullptr), KeyDecoder::kDefaultEscapeDelay);
  EXPECT_EQ(escapeDelayFrom("10"), 10ms);
  EXPECT_EQ(escapeDelayFrom("0"), 0ms);
  EXPECT_EQ(escapeDelayFrom("60000"), 1000ms);
  for (const char* unusable : {"", "abc", "-5", "25ms"})
    EXPECT_EQ(escapeDelayFrom(unusable), KeyDecoder::kDefaultEscapeDelay) << unusable;
}

// Any non-empty value, even "0", turns colour off; unset or empty keeps colour.
TEST(ColourMode, NoColourOnlyWhenSetAndNotEmpty) {
  EXPECT_EQ(colourModeFrom(nullptr), ColourMode::Colour);
  EXPECT_EQ(colourModeFrom(""), ColourMode::Colour);
  EXPECT_EQ(colourModeFrom("1"), ColourMode::Monochrome);
  EXPECT_EQ(colourModeFrom("0"), ColourMode::Monochrome);
}

// The same rule as colour: any non-empty value, "0" included, turns the question off.
TEST(KeyboardQuestion, AskedUnlessTurnedOffBySomethingNotEmpty) {
  EXPECT_TRUE(asksKeyboardProtocol(nullptr));
  EXPECT_TRUE(asksKeyboardProtocol(""));
  EXPECT_FALSE(asksKeyboardProtocol("1"));
  EXPECT_FALSE(asksKeyboardProtocol("0"));
}

// Only a UTF-8 codeset gives Utf8; the ASCII codeset and an empty one both give Ascii.
TEST(GlyphSet, Utf8OnlyForAUtf8Codeset) {
  EXPECT_EQ(glyphSetFor("UTF-8"), GlyphSet::Utf8);
  EXPECT_EQ(glyphSetFor("ANSI_X3.4-1968"), GlyphSet::Ascii);
  EXPECT_EQ(glyphSetFor(""), GlyphSet::Ascii);
}

// Default abilities match an xterm-like entry; the vt100-like value turns off back colour erase
// and erase characters.
constexpr TerminalAbilities kXtermLike{};
constexpr TerminalAbilities kVt100Like{.backColourErase = false, .eraseCharacters = false};

// described is what the terminfo entry gives, or nullopt when there is no entry. tmux and screen
// are raw environment values, null when unset.
struct AbilitiesCase {
  const char* name;
  std::optional<TerminalAbilities> described;
  const char* tmux;
  const char* screen;
  TerminalAbilities abilities;
};

void PrintTo(const AbilitiesCase& abilities, std::ostream* out) {
  *out << abilities.name;
}

class AbilitiesFrom : public testing::TestWithParam<AbilitiesCase> {};

TEST_P(AbilitiesFrom, TheEntryUnlessTmuxAloneIsTheTerminal) {
  const AbilitiesCase& given = GetParam();
  EXPECT_EQ(abilitiesFor(given.described, given.tmux, given.screen), given.abilities);
}

const char* const kTmux = "/tmp/tmux-0/default,4242,0";
const char* const kScreen = "4243.pts-1.host";

// A non-empty tmux value alone upgrades to xterm-like. If screen is also set, tmux is empty, or
// the entry already says vt100, the described abilities stand. No entry at all falls back to
// vt100-like.
INSTANTIATE_TEST_SUITE_P(
    Cases, AbilitiesFrom,
    testing::Values(AbilitiesCase{"Xterm", kXtermLike, nullptr, nullptr, kXtermLike},
                    AbilitiesCase{"Vt100", kVt100Like, nullptr, nullptr, kVt100Like},
                    AbilitiesCase{"InsideTmux", kVt100Like, kTmux, nullptr, kXtermLike},
                    AbilitiesCase{"InsideGnuScreen", kVt100Like, nullptr, kScreen, kVt100Like},
                    AbilitiesCase{"InsideBoth", kVt100Like, kTmux, kScreen, kVt100Like},
                    AbilitiesCase{"TmuxEmpty", kVt100Like, "", nullptr, kVt100Like},
                    AbilitiesCase{"NoEntry", std::nullopt, nullptr, nullptr, kVt100Like}),
    [](const testing::TestParamInfo<AbilitiesCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kv
