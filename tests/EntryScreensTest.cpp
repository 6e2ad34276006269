/*
 * Tests each entry screen of the configuration, run on a framed console through FramedRun with
 * scripted keys. Its terminal records a Console frame each time the screen waits. Three case
 * tables drive the families: choice screens take one key from a fixed set, typed screens edit a
 * fixed-width field, and transfer screens ask Y or N before an optional file-name field. Shared
 * helpers check the common layout: a paragraph from row 9, a legend alternating colours, and the
 * continue prompt, where ESCAPE throws ProgramExit. A last test checks that entryScreen gives each
 * number a screen writing only its own slot.
 */
#include <gtest/gtest.h>

#include "console/ProgramExit.h"
#include "screens/EntryScreens.h"
#include "support/FramedScreen.h"
#include "support/Keys.h"
#include "support/ReviewUser.h"
#include "support/ScreenChecks.h"
#include "support/ScreenDump.h"

namespace kv {
namespace {

using test::FramedRun;
using test::kBs;
using test::kEsc;
using test::kRet;
constexpr std::string_view kPrompt = "Press RETURN to continue or ESCAPE to end. ";
// What the review would find in a slot before running a screen again.
const std::string kOldValue = "OLD";

// The paragraph from row 9 with its heading and line lengths, an empty row below it,
// and nothing above it.
void expectParagraph(const Console& screen, const std::string& heading,
                     const std::vector<int>& lengths) {
  // Rows 2 to 8 must stay empty above the paragraph.
  EXPECT_TRUE(test::rowsBlank(screen, 2, 8));
  EXPECT_EQ(test::textAt(screen, 9, 1, static_cast<int>(heading.size())), heading);
  std::vector<int> shown;
  for (int row = 9; row < 9 + static_cast<int>(lengths.size()); ++row) {
    // trimmedRow drops trailing blanks, so its size is the length of the line's text.
    shown.push_back(static_cast<int>(test::trimmedRow(screen, row).size()));
    // Every column of the paragraph, blanks included, must be 11 on 0.
    EXPECT_TRUE(test::coloursAre(screen, row, 1, kScreenColumns, 11, 0));
  }
  EXPECT_EQ(shown, lengths);
  // The row right after the paragraph must be blank.
  EXPECT_TRUE(test::rowsBlank(screen, 9 + static_cast<int>(lengths.size()),
                              9 + static_cast<int>(lengths.size())));
}

// A key legend from column 1 of row: explanation pieces in 11, key pieces in 15, on 0.
void expectLegend(const Console& screen, int row, const std::vector<std::string>& pieces) {
  int column = 1;
  bool isKey = false;
  for (const std::string& piece : pieces) {
    // Pieces sit side by side; for ComPort, "Select COM" covers columns 1 to 10 in 11, then "1 "
    // covers 11 to 12 in 15.
    const int last = column + static_cast<int>(piece.size()) - 1;
    EXPECT_EQ(test::textAt(screen, row, column, static_cast<int>(piece.size())), piece);
    EXPECT_TRUE(test::coloursAre(screen, row, column, last, isKey ? 15 : 11, 0));
    column = last + 1;
    // Pieces alternate, starting with an explanation.
    isKey = !isKey;
  }
}

// The continue prompt at column 20 of row, the cursor after it, nothing below.
void expectPromptOn(const Console& screen, int row) {
  // One empty row separates the prompt from what is above it.
  EXPECT_TRUE(test::rowsBlank(screen, row - 1, row - 1));
  EXPECT_EQ(test::trimmedRow(screen, row),
            std::string(19, ' ') + "Press RETURN to continue or ESCAPE to end.");
  EXPECT_TRUE(test::coloursAre(screen, row, 1, kScreenColumns, 11, 0));
  EXPECT_EQ(screen.visibleRow(), row);
  // The 42 prompt characters span columns 20 to 61 and a trailing blank fills 62, leaving the
  // cursor at 63.
  EXPECT_EQ(screen.visibleColumn(), 63);
  EXPECT_TRUE(test::rowsBlank(screen, row + 1, 24));
}

void expectLeftInTextColours(const Console& console) {
  // Each screen must hand back the text colours it found, 11 on 0.
  EXPECT_EQ(console.foreground(), 11);
  EXPECT_EQ(console.background(), 0);
}

// ---------------------------------------------------------------- key choices

struct ChoiceCase {
  const char* name;
  EntryScreen screen;
  EntryNumber entry;
  std::string heading;
  std::vector<int> lineLengths;
  std::vector<std::string> legend;
  // Column where the chosen value is echoed and where the cursor waits for the key.
  int echoColumn;
  int promptRow;
  // Whether the cursor is visible while the screen waits for the choice.
  bool showsCursor;
  // Each pair is a key and the text that key stores and echoes.
  std::vector<std::pair<std::string, std::string>> choices;  // key, value stored and echoed
  // Keys the screen ignores before a valid choice, including RETURN and ESCAPE.
  std::vector<std::string> dropped;
};

const ChoiceCase kChoiceCases[] = {
    {"ComPort",
     editComPort,
     1,
     " 1)  Communication port number.",
     {77, 74, 76, 56},
     {"Select COM", "1 ", "or COM", "2 ", "by pressing ", "1 ", "or ", "2", ": "},
     41,
     16,
     true,
     {{"1", "1"}, {"2", "2"}},
     {"3", "0", "c", "C", kRet, kEsc, test::kCursorUp, " "}},
    {"InitialSpeed",
     editInitialSpeed,
     3,
     " 3)  Initial modem speed.",
     {75, 75, 76, 41},
     {"Select ", "3", "00, ", "1", "200 or ", "2", "400 by pressing ", "3", ", ", "1 ", "or ", "2",
      ": "},
     49,
     16,
     false,
     {{"3", "300"}, {"1", "1200"}, {"2", "2400"}},
     {"4", "6", "9", "0", "c", kRet, kEsc, test::kFunctionKey1}},
};

class ChoiceScreenTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoiceScreenTest, LayoutAtTheChoiceAndAtThePrompt) {
  const ChoiceCase& c = GetParam();
  // Every ignored key, then the first valid choice, then RETURN for the prompt.
  std::vector<std::string> keys = c.dropped;
  keys.push_back(c.choices.front().first);
  keys.push_back(kRet);
  FramedRun run(keys);
  // A value set beforehand shows the screen overwrites the slot rather than keeping it.
  run.session.values.set(c.entry, kOldValue);
  c.screen(run.session);

  const auto& frames = run.terminal.frames;
  // One frame for the first wait, one after each ignored key, and one at the prompt.
  ASSERT_EQ(frames.size(), c.dropped.size() + 2);
  // Dropped keys leave no sign on the screen.
  for (std::size_t i = 1; i <= c.dropped.size(); ++i) EXPECT_EQ(frames[i], frames[0]) << i;

  const Console& choosing = frames.front();
  expectParagraph(choosing, c.heading, c.lineLengths);
  expectLegend(choosing, 14, c.legend);
  // For ComPort the legend is 40 characters ending in a blank, so the trimmed row is 39 = 41 - 2
  // and the echo starts after that blank.
  EXPECT_EQ(static_cast<int>(test::trimmedRow(choosing, 14).size()), c.echoColumn - 2);
  EXPECT_TRUE(test::rowsBlank(choosing, 15, 24));
  EXPECT_TRUE(test::cursorAt(choosing, 14, c.echoColumn, c.showsCursor));

  const Console& prompting = frames.back();
  const std::string& echo = c.choices.front().second;
  expectLegend(prompting, 14, c.legend);
  // echoColumn is 1-based, so the text from index echoColumn - 1 is the echo alone.
  EXPECT_EQ(test::trimmedRow(prompting, 14).substr(static_cast<std::size_t>(c.echoColumn - 1)),
            echo);
  // The echo is drawn in the text colours, not the key colour.
  EXPECT_TRUE(test::coloursAre(prompting, 14, c.echoColumn, kScreenColumns, 11, 0));
  expectPromptOn(prompting, c.promptRow);
  EXPECT_TRUE(test::barsIntact(prompting));
  EXPECT_EQ(run.session.values.get(c.entry), echo);
  expectLeftInTextColours(run.session.console);
}

TEST_P(ChoiceScreenTest, EveryKeyStoresAndEchoesItsValue) {
  const ChoiceCase& c = GetParam();
  for (const auto& [key, value] : c.choices) {
    FramedRun run({key, kRet});
    c.screen(run.session);
    EXPECT_EQ(run.session.values.get(c.entry), value) << key;
    // Reading one column beyond the value checks that a blank follows the echo.
    EXPECT_EQ(
        test::textAt(run.session.console, 14, c.echoColumn, static_cast<int>(value.size()) + 1),
        value + " ")
        << key;
  }
}

TEST_P(ChoiceScreenTest, EscapeCountsOnlyAtThePrompt) {
  const ChoiceCase& c = GetParam();
  // The first ESCAPE comes while choosing and must be ignored; only the second, at the prompt,
  // ends the program.
  FramedRun run({kEsc, c.choices.back().first, kEsc});
  EXPECT_THROW(
      try { c.screen(run.session); } catch (const ProgramExit& end) {
        EXPECT_EQ(end.reason, ExitReason::Restored);
        // Rethrowing after the reason check lets EXPECT_THROW still see the ProgramExit.
        throw;
      },
      ProgramExit);
  // Choice wait, wait after the ignored ESCAPE, then the prompt.
  ASSERT_EQ(run.terminal.frames.size(), 3u);
  expectPromptOn(run.terminal.frames[2], c.promptRow);
}

INSTANTIATE_TEST_SUITE_P(Screens, ChoiceScreenTest, ::testing::ValuesIn(kChoiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ComPortScreen, TwoAndReturnTypedAheadPassThePrompt) {
  FramedRun run({"2", kRet});
  editComPort(run.session);
  EXPECT_EQ(run.session.values.get(1), "2");
  // Keys typed ahead are consumed in order: "2" answers the choice and RETURN passes the prompt.
  EXPECT_EQ(run.terminal.keysLeft(), 0u);
  ASSERT_EQ(run.terminal.frames.size(), 2u);
  EXPECT_EQ(run.terminal.frames[1].cell(14, 41).code, '2');
  expectPromptOn(run.terminal.frames[1], 16);
}

// ---------------------------------------------------------------- typed fields

struct TypedCase {
  const char* name;
  EntryScreen screen;
  EntryNumber entry;
  std::string heading;
  std::vector<int> lineLengths;
  std::string label;
  int labelRow;
  // Column where the field starts, right after the label.
  int fieldColumn;
  int width;
  // The screen's own starting text for the field, which does not come from the slot.
  std::string startText;
  int promptRow;
  std::string typed;   // typed into the field, one key per character
  std::string stored;  // what the screen stores for it
};

// The fields limit what is kept. PhoneDigits has width 4, so "ab12x" keeps "ab12", and
// CarrierWait's width 2 turns "a9z" into "a9". Only InitString and DialCommand store upper case.
const TypedCase kTypedCases[] = {
    {"InitString",
     editInitString,
     2,
     " 2)  Modem initialization string.",
     {78, 74, 76, 78, 78, 60},
     "Initialization string: ",
     16,
     24,
     40,
     "ATZ",
     18,
     "at&f s0=0",
     "AT&F S0=0"},
    {"DialCommand",
     editDialCommand,
     4,
     " 4)  Modem dialing command.",
     {74, 77, 75, 78, 45},
     "Modem dialing command: ",
     15,
     24,
     40,
     "ATDT",
     17,
     "atdt9w",
     "ATDT9W"},
    {"PhoneDigits",
     editPhoneDigits,
     5,
     " 5)  Last four digits of your phone number.",
     {76, 75, 76, 77, 40},
     "Four phone number digits: ",
     15,
     27,
     4,
     "9999",
     17,
     "ab12x",
     "ab12"},
    {"CarrierWait",
     editCarrierWait,
     6,
     " 6) Time modem should wait for carrier.",
     {70, 76, 68, 19},
     "Wait for connection: ",
     14,
     22,
     2,
     "45",
     16,
     "a9z",
     "a9"},
    {"ScrollbackPages",
     editScrollbackPages,
     7,
     " 7) Number of pages in scroll back buffer.",
     {63, 61, 61, 61, 59, 54, 60, 27},
     "Pages in scroll back buffer: ",
     18,
     30,
     2,
     "10",
     20,
     "60",
     "60"},
};

class TypedScreenTest : public ::testing::TestWithParam<TypedCase> {};

std::vector<std::string> eachCharacter(const std::string& text) {
  std::vector<std::string> keys;
  // Each character becomes a one-character key string.
  for (const char c : text) keys.emplace_back(1, c);
  return keys;
}

TEST_P(TypedScreenTest, FieldStartsFromItsConstantAndReturnKeepsIt) {
  const TypedCase& c = GetParam();
  FramedRun run({kRet, kRet});
  // The field shows and stores startText, not this old slot value.
  run.session.values.set(c.entry, kOldValue);
  c.screen(run.session);
  ASSERT_EQ(run.terminal.frames.size(), 2u);
  // Last column of the field; for InitString that is 24 + 40 - 1 = 63.
  const int fieldEnd = c.fieldColumn + c.width - 1;

  const Console& editing = run.terminal.frames[0];
  expectParagraph(editing, c.heading, c.lineLengths);
  // The label sits after one empty row; for InitString that is 9 + 6 + 1 = 16.
  EXPECT_EQ(c.labelRow, 9 + static_cast<int>(c.lineLengths.size()) + 1);
  EXPECT_EQ(test::textAt(editing, c.labelRow, 1, c.fieldColumn - 1), c.label);
  EXPECT_TRUE(test::coloursAre(editing, c.labelRow, 1, c.fieldColumn - 1, 11, 0));
  EXPECT_EQ(test::textAt(editing, c.labelRow, c.fieldColumn, c.width),
            padToWidth(c.startText, c.width));
  EXPECT_TRUE(test::coloursAre(editing, c.labelRow, c.fieldColumn, fieldEnd, 15, 3));
  // Past the field the row is blank to column 80, in the text colours.
  EXPECT_EQ(test::textAt(editing, c.labelRow, fieldEnd + 1, kScreenColumns - fieldEnd),
            std::string(static_cast<std::size_t>(kScreenColumns - fieldEnd), ' '));
  EXPECT_TRUE(test::coloursAre(editing, c.labelRow, fieldEnd + 1, kScreenColumns, 11, 0));
  EXPECT_TRUE(test::rowsBlank(editing, c.labelRow + 1, 24));
  // The cursor waits visibly at the field's first column.
  EXPECT_TRUE(test::cursorAt(editing, c.labelRow, c.fieldColumn, true));

  const Console& prompting = run.terminal.frames[1];
  EXPECT_EQ(test::textAt(prompting, c.labelRow, c.fieldColumn, c.width),
            padToWidth(c.startText, c.width));
  expectPromptOn(prompting, c.promptRow);
  EXPECT_TRUE(test::barsIntact(prompting));
  EXPECT_EQ(run.session.values.get(c.entry), c.startText);
  expectLeftInTextColours(run.session.console);
}

TEST_P(TypedScreenTest, StoresTheTypedTextCapitalisedOnlyForModemCommands) {
  const TypedCase& c = GetParam();
  std::vector<std::string> keys = eachCharacter(c.typed);
  keys.push_back(kRet);
  keys.push_back(kRet);
  FramedRun run(keys);
  c.screen(run.session);
  // The field and the stored value can differ: the modem-command screens store the capitals while
  // the field still shows what was typed.
  EXPECT_EQ(run.session.values.get(c.entry), c.stored);
  // The field keeps showing what was typed.
  EXPECT_EQ(test::textAt(run.session.console, c.labelRow, c.fieldColumn, c.width),
            padToWidth(c.typed, c.width));
}

TEST_P(TypedScreenTest, FieldRefusesCharactersBeyondItsWidth) {
  const TypedCase& c = GetParam();
  // One key more than the field holds; the last is refused.
  std::vector<std::string> keys(static_cast<std::size_t>(c.width + 1), "7");
  keys.push_back(kRet);
  keys.push_back(kRet);
  FramedRun run(keys);
  c.screen(run.session);
  EXPECT_EQ(run.session.values.get(c.entry), std::string(static_cast<std::size_t>(c.width), '7'));
}

TEST_P(TypedScreenTest, EmptyFieldStoresEmptyText) {
  const TypedCase& c = GetParam();
  // Typing then erasing leaves the field empty, which stores empty text.
  FramedRun run({"x", kBs, kRet, kRet});
  c.screen(run.session);
  EXPECT_EQ(run.session.values.get(c.entry), "");
}

TEST_P(TypedScreenTest, EscapeIsIgnoredInTheFieldAndEndsAtThePrompt) {
  const TypedCase& c = GetParam();
  // ESCAPE in the field does nothing, RETURN keeps startText, and ESCAPE at the prompt ends.
  FramedRun run({kEsc, kRet, kEsc});
  EXPECT_THROW(c.screen(run.session), ProgramExit);
  EXPECT_EQ(run.session.values.get(c.entry), c.startText);
  ASSERT_EQ(run.terminal.frames.size(), 3u);
  expectPromptOn(run.terminal.frames[2], c.promptRow);
}

INSTANTIATE_TEST_SUITE_P(Screens, TypedScreenTest, ::testing::ValuesIn(kTypedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- transfer programs

struct TransferCase {
  const char* name;
  EntryScreen screen;
  EntryNumber entry;
  std::string heading;
  std::vector<int> lineLengths;
  // Row of the Y/N question, one empty row below the paragraph.
  int questionRow;
  std::string startText;
  int promptRowOnN;  // 0: no prompt, the screen returns at once
  // Prompt row after a Y answer, with 0 meaning no prompt.
  int promptRowOnY;
};

// Legend pieces of the question; their lengths sum to 47, ending in a blank.
const std::vector<std::string> kQuestion = {
    "Enter a file name?  Press ", "Y ", "for ", "Y", "es, ", "N ", "for ", "N", "o: "};
// 46 trimmed characters plus the blank put the answer at column 48.
constexpr int kAnswerColumn = 48;
// "File name: " takes 11 columns, so the 40-column field covers columns 12 to 51.
constexpr int kNameColumn = 12;
constexpr int kNameWidth = 40;

// DownloadProtocol2 has no prompt on either answer and returns straight after it.
const TransferCase kTransferCases[] = {
    {"UploadProtocol1",
     editUploadProtocol1,
     8,
     " 8)  EXTERNAL UPLOAD file transfer PROTOCOL #1.",
     {70, 70, 76, 73, 74, 75, 74, 64, 3},
     19,
     "ZMODEMU",
     21,
     23},
    {"DownloadProtocol1",
     editDownloadProtocol1,
     9,
     " 9)  EXTERNAL DOWNLOAD file transfer PROTOCOL #1.",
     {60, 55, 54, 60, 61, 40},
     16,
     "ZMODEMD",
     18,
     20},
    {"UploadProtocol2",
     editUploadProtocol2,
     10,
     "10)  EXTERNAL UPLOAD file transfer PROTOCOL #2.",
     {64, 58, 60, 48},
     14,
     "Puma s",
     16,
     18},
    {"DownloadProtocol2",
     editDownloadProtocol2,
     11,
     "11)  EXTERNAL DOWNLOAD file transfer PROTOCOL #2.",
     {60, 56, 55, 60, 61, 41},
     16,
     "Puma r",
     0,
     0},
};

class TransferScreenTest : public ::testing::TestWithParam<TransferCase> {};

// The keys of one run: the answer and the field's keys, then RETURN for the prompt
// when the screen has one.
std::vector<std::string> transferKeys(const TransferCase& c, std::vector<std::string> keys,
                                      bool answerIsYes) {
  // RETURN is added only when the chosen answer leads to a prompt.
  if ((answerIsYes ? c.promptRowOnY : c.promptRowOnN) != 0) keys.push_back(kRet);
  return keys;
}

TEST_P(TransferScreenTest, NoStoresOneBlankAndShowsNoField) {
  const TransferCase& c = GetParam();
  // Keys other than Y and N are ignored at the question, including RETURN and ESCAPE.
  const std::vector<std::string> dropped = {"1", kRet, kEsc, "x", test::kCursorUp, " "};
  std::vector<std::string> keys = dropped;
  keys.push_back("n");
  FramedRun run(transferKeys(c, keys, false));
  run.session.values.set(c.entry, kOldValue);
  c.screen(run.session);

  const auto& frames = run.terminal.frames;
  // at() fails cleanly if the screen recorded fewer frames than expected.
  for (std::size_t i = 1; i <= dropped.size(); ++i) EXPECT_EQ(frames.at(i), frames[0]) << i;
  const Console& asking = frames[0];
  expectParagraph(asking, c.heading, c.lineLengths);
  EXPECT_EQ(c.questionRow, 9 + static_cast<int>(c.lineLengths.size()) + 1);
  expectLegend(asking, c.questionRow, kQuestion);
  EXPECT_EQ(test::trimmedRow(asking, c.questionRow).size(),
            static_cast<std::size_t>(kAnswerColumn - 2));
  EXPECT_TRUE(test::rowsBlank(asking, c.questionRow + 1, 24));
  // The answer column waits with the cursor hidden.
  EXPECT_TRUE(test::cursorAt(asking, c.questionRow, kAnswerColumn, false));

  const Console& after = run.session.console;
  // A lowercase n is echoed as "N ".
  EXPECT_EQ(test::textAt(after, c.questionRow, kAnswerColumn, 2), "N ");
  EXPECT_TRUE(test::coloursAre(after, c.questionRow, kAnswerColumn, kScreenColumns, 11, 0));
  // No stores a single blank, unlike an empty Yes field, which stores empty text.
  EXPECT_EQ(run.session.values.get(c.entry), " ");
  if (c.promptRowOnN != 0) {
    ASSERT_EQ(frames.size(), dropped.size() + 2);
    expectPromptOn(frames.back(), c.promptRowOnN);
  } else {
    // Returns straight after the echo: no empty row, no prompt, no further wait.
    EXPECT_EQ(frames.size(), dropped.size() + 1);
    EXPECT_TRUE(test::rowsBlank(after, c.questionRow + 1, 24));
    // Without a prompt the cursor is left at the start of the row below the question.
    EXPECT_EQ(after.cursorRow(), c.questionRow + 1);
    EXPECT_EQ(after.cursorColumn(), 1);
  }
  EXPECT_TRUE(test::barsIntact(after));
  expectLeftInTextColours(after);
}

TEST_P(TransferScreenTest, YesShowsTheFieldWithItsStartingText) {
  const TransferCase& c = GetParam();
  FramedRun run(transferKeys(c, {"y", kRet}, true));
  run.session.values.set(c.entry, kOldValue);
  c.screen(run.session);
  // The name field comes after one empty row below the question.
  const int fieldRow = c.questionRow + 2;
  const int fieldEnd = kNameColumn + kNameWidth - 1;

  // Frame 0 is the question; frame 1 is the wait in the name field.
  const Console& naming = run.terminal.frames.at(1);
  EXPECT_EQ(test::textAt(naming, c.questionRow, kAnswerColumn, 2), "Y ");
  EXPECT_TRUE(test::rowsBlank(naming, c.questionRow + 1, c.questionRow + 1));
  EXPECT_EQ(test::textAt(naming, fieldRow, 1, kNameColumn - 1), "File name: ");
  EXPECT_TRUE(test::coloursAre(naming, fieldRow, 1, kNameColumn - 1, 11, 0));
  EXPECT_EQ(test::textAt(naming, fieldRow, kNameColumn, kNameWidth),
            padToWidth(c.startText, kNameWidth));
  EXPECT_TRUE(test::coloursAre(naming, fieldRow, kNameColumn, fieldEnd, 15, 3));
  EXPECT_TRUE(test::coloursAre(naming, fieldRow, fieldEnd + 1, kScreenColumns, 11, 0));
  EXPECT_TRUE(test::rowsBlank(naming, fieldRow + 1, 24));
  EXPECT_TRUE(test::cursorAt(naming, fieldRow, kNameColumn, true));

  // RETURN in an unchanged field stores startText, not the old slot value.
  EXPECT_EQ(run.session.values.get(c.entry), c.startText);
  const Console& after = run.session.console;
  if (c.promptRowOnY != 0) {
    ASSERT_EQ(run.terminal.frames.size(), 3u);
    expectPromptOn(run.terminal.frames[2], c.promptRowOnY);
  } else {
    EXPECT_EQ(run.terminal.frames.size(), 2u);
    EXPECT_TRUE(test::rowsBlank(after, fieldRow + 1, 24));
  }
  expectLeftInTextColours(after);
}

TEST_P(TransferScreenTest, YesStoresTheNameAsTyped) {
  const TransferCase& c = GetParam();
  std::vector<std::string> keys = {"Y"};
  // The name is stored without capitals; each doubled backslash in the literal is one character.
  for (const std::string& key : eachCharacter("puma r c:\\zip\\")) keys.push_back(key);
  keys.push_back(kRet);
  FramedRun run(transferKeys(c, keys, true));
  c.screen(run.session);
  EXPECT_EQ(run.session.values.get(c.entry), "puma r c:\\zip\\");
}

TEST_P(TransferScreenTest, YesWithAnEmptyFieldStoresEmptyTextNotABlank) {
  const TransferCase& c = GetParam();
  FramedRun run(transferKeys(c, {"Y", "a", kBs, kRet}, true));
  c.screen(run.session);
  EXPECT_EQ(run.session.values.get(c.entry), "");
}

TEST_P(TransferScreenTest, NameFieldRefusesTheFortyFirstCharacter) {
  const TransferCase& c = GetParam();
  std::vector<std::string> keys(41, "Z");
  // Y first, then 41 Z keys for the 40-column field.
  keys.insert(keys.begin(), "Y");
  keys.push_back(kRet);
  FramedRun run(transferKeys(c, keys, true));
  c.screen(run.session);
  EXPECT_EQ(run.session.values.get(c.entry), std::string(40, 'Z'));
}

TEST_P(TransferScreenTest, EscapeEndsOnlyAtAPrompt) {
  const TransferCase& c = GetParam();
  // ESCAPE at the question and in the field is ignored, and only the last one, at a prompt, ends
  // the program.
  FramedRun run({kEsc, "Y", kEsc, kRet, kEsc});
  if (c.promptRowOnY != 0) {
    EXPECT_THROW(c.screen(run.session), ProgramExit);
  } else {
    c.screen(run.session);
    // With no prompt after Y, the final ESCAPE is never read.
    EXPECT_EQ(run.terminal.keysLeft(), 1u);
  }
  EXPECT_EQ(run.session.values.get(c.entry), c.startText);
}

INSTANTIATE_TEST_SUITE_P(Screens, TransferScreenTest, ::testing::ValuesIn(kTransferCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The screen given for an entry explains that entry (its paragraph begins with the
// entry's number) and stores into that entry's slot alone.
TEST(EntryScreenTable, EachEntryRunsItsOwnScreen) {
  for (EntryNumber entry = 1; entry <= kEntryCount; ++entry) {
    SCOPED_TRACE("entry " + std::to_string(entry));
    // Each entry gets a fresh user and session so no answers carry over.
    test::ReviewUser user;  // answers whatever a screen asks
    Session session(user, ".");
    session.console = test::framedScreen();
    // Every slot starts as kOldValue so any slot the screen writes shows up.
    for (EntryNumber slot = 1; slot <= kEntryCount; ++slot) session.values.set(slot, kOldValue);
    entryScreen(entry)(session);
    // Single-digit entries get a leading blank, for example " 8)" beside "10)".
    const std::string number = (entry < 10 ? " " : "") + std::to_string(entry) + ")";
    EXPECT_EQ(test::textAt(user.frames.front(), 9, 1, 3), number);
    for (EntryNumber slot = 1; slot <= kEntryCount; ++slot) {
      // Only the entry's own slot may change.
      if (slot == entry)
        EXPECT_NE(session.values.get(slot), kOldValue) << slot;
      else
        EXPECT_EQ(session.values.get(slot), kOldValue) << slot;
    }
  }
}

}  // namespace
}  // namespace kv
