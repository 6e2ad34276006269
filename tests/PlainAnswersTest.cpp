/*
 * Checks answerFor, which turns one line of plain-mode input and a flag saying the line was cut
 * into either the keys a full-screen wait would have received or one sentence refusing it. It also
 * checks keyWordsOf, which reads a printed key legend back as the words that stand for keys. Two
 * tables drive parameterised suites, and each case's name field names its test. The natural cases
 * also pass the legend words a choice takes. The last test prints each legend with printKeyLegend
 * at row 14 of a fresh Console and compares what keyWordsOf finds there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/KeyPrompts.h"
#include "console/Palette.h"
#include "plain/KeyWords.h"
#include "plain/PlainAnswers.h"

namespace kv {
namespace {

// RETURN and ESCAPE are the only keys, and no case folding applies, so an ESCAPE followed by more
// text is refused.
constexpr KeyRequest kContinue = KeyRequest::choice("\r\x1b", false);
constexpr KeyRequest kPort = KeyRequest::choice("12", false);
// The refusal names the keys in this order, so a wrong answer here says "Please answer 3, 1 or
// 2.".
constexpr KeyRequest kSpeed = KeyRequest::choice("312", false);
// With folding on, a small "y" is taken but handed on as typed: the keys are "y", not "Y".
constexpr KeyRequest kYesNo = KeyRequest::choice("YN", true);
constexpr KeyRequest kReview = KeyRequest::choice(
    "\r\x1b"
    "ABCDEFGHIJK",
    true);
// The bounds are inclusive: 63 - 24 + 1 = 40 columns, which is why an over-long line gets the k40
// refusal.
constexpr KeyRequest kCommand = KeyRequest::field(24, 63);  // 40 columns
// 30 - 27 + 1 = 4 columns, so "1234" fits and "12345" gets k4.
constexpr KeyRequest kDigits = KeyRequest::field(27, 30);   // 4 columns
// A default request is the failure report's any-key wait, where every line, even one with a
// control byte, yields a single RETURN.
constexpr KeyRequest kAnyKey{};

struct AnswerCase {
  const char* name;
  KeyRequest request;
  std::string line;
  // True when the line read was longer than the reader kept; a cut line is refused even if what
  // remains would be valid, as "1" at the port shows.
  bool cut;
  std::string keys;  // empty when refused
  // The exact sentence said back to the user; empty when the line is taken.
  std::string refusal;
};

const std::string kPortKeys = "Please answer 1 or 2.";
const std::string kYesNoKeys = "Please answer Y or N.";
const std::string kContinueKeys = "Please answer an empty line or ESCAPE.";
const std::string kReviewKeys = "Please answer an empty line, ESCAPE or a letter A-to-K.";
const std::string kAsciiOnly = "Please type only ASCII letters, digits, blanks and punctuation.";
const std::string k40 = "Please type at most 40 characters.";
const std::string k4 = "Please type at most 4 characters.";

// A choice gives its key alone, while a field gives the typed text plus RETURN. Leading blanks
// count against a field's width; trailing blanks do not, yet they stay in the keys ("12    " at 4
// columns gives "12    \r").
const AnswerCase kCases[] = {
    // A continue prompt goes on with an empty line, ends with ESCAPE, asks again otherwise.
    {"ContinueEmptyLine", kContinue, "", false, "\r", ""},
    {"ContinueEscape", kContinue, "\x1b", false, "\x1b", ""},
    {"ContinueText", kContinue, "y", false, "", kContinueKeys},
    {"ContinueBlank", kContinue, " ", false, "", kContinueKeys},
    {"ContinueEscapeAndMore", kContinue, "\x1bq", false, "", kContinueKeys},
    // A choice takes a line of one of its keys, in either case where it folds.
    {"PortDigit", kPort, "2", false, "2", ""},
    {"PortOther", kPort, "3", false, "", kPortKeys},
    {"PortEmptyLine", kPort, "", false, "", kPortKeys},
    {"PortTwoCharacters", kPort, "12", false, "", kPortKeys},
    {"PortPaddedDigit", kPort, " 1", false, "", kPortKeys},
    {"PortEscapeNotOffered", kPort, "\x1b", false, "", kPortKeys},
    {"SpeedInItsOwnOrder", kSpeed, "q", false, "", "Please answer 3, 1 or 2."},
    {"YesSmall", kYesNo, "y", false, "y", ""},
    {"NoCapital", kYesNo, "N", false, "N", ""},
    {"ReviewWrites", kReview, "", false, "\r", ""},
    {"ReviewLetterSmall", kReview, "c", false, "c", ""},
    {"ReviewLetterOutOfRange", kReview, "l", false, "", kReviewKeys},
    {"ReviewEscape", kReview, "\x1b", false, "\x1b", ""},
    {"CutLineAtAChoice", kPort, "1", true, "", kPortKeys},
    // A field keeps its value with an empty line and takes a typed one with RETURN.
    {"FieldKeeps", kCommand, "", false, "\r", ""},
    {"FieldTyped", kCommand, "at&f1", false, "at&f1\r", ""},
    {"FieldOneBlankEmpties", kCommand, " ", false, " \r", ""},
    {"FieldFull", kDigits, "1234", false, "1234\r", ""},
    {"FieldTooLong", kDigits, "12345", false, "", k4},
    {"FieldLeadingBlanksCount", kDigits, " 1234", false, "", k4},
    {"FieldTrailingBlanksDropped", kDigits, "12    ", false, "12    \r", ""},
    {"FieldBlanksOnly", kDigits, "      ", false, "      \r", ""},
    {"Field40", kCommand, std::string(40, 'x'), false, std::string(40, 'x') + "\r", ""},
    {"Field41", kCommand, std::string(41, 'x'), false, "", k40},
    {"FieldCut", kCommand, std::string(255, ' '), true, "", k40},
    {"FieldTab", kCommand, "ATZ\tX", false, "", kAsciiOnly},
    {"FieldEscape", kCommand, "\x1b", false, "", kAsciiOnly},
    {"FieldDelete", kCommand, "AT\x7f", false, "", kAsciiOnly},
    {"FieldAccented", kCommand, "caf\xc3\xa9", false, "", kAsciiOnly},
    // The failure report's "any key" is any line at all.
    {"AnyKeyEmpty", kAnyKey, "", false, "\r", ""},
    {"AnyKeyText", kAnyKey, "whatever \x01", false, "\r", ""},
};

class PlainAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(PlainAnswers, KeysOrOneLineSayingWhy) {
  const AnswerCase& c = GetParam();
  // The braces build the line and its cut flag as one input; no legend words are passed, so only
  // the keys themselves are taken.
  const PlainAnswer answer = answerFor({c.line, c.cut}, c.request);
  EXPECT_EQ(answer.keys, c.keys);
  EXPECT_EQ(answer.refusal, c.refusal);
}

// The name lambda makes each case's name its test name, so the names in a table must be unique.
INSTANTIATE_TEST_SUITE_P(Cases, PlainAnswers, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<AnswerCase>& info) {
                           return std::string(info.param.name);
                         });

// The words the legends of the port, the speed and Y or N stand for, as keyWordsOf
// finds them on those screens.
const std::vector<KeyWord> kPortWords = {{"COM1", '1'}, {"COM2", '2'}};
// The words are listed in the order of kSpeed's keys, as keyWordsOf finds them left to right.
const std::vector<KeyWord> kSpeedWords = {{"300", '3'}, {"1200", '1'}, {"2400", '2'}};
const std::vector<KeyWord> kYesNoWords = {{"Yes", 'Y'}, {"No", 'N'}};

struct NaturalCase {
  const char* name;
  KeyRequest request;
  // Points at one of the word lists above, which live for the whole run.
  const std::vector<KeyWord>* words;
  std::string line;
  std::string keys;  // empty when refused
};

// A word must match the whole line in any case: "240", "2400 " and "ye" are refused. Only words in
// the list given are taken.
const NaturalCase kNaturalCases[] = {
    {"Speed300", kSpeed, &kSpeedWords, "300", "3"},
    {"Speed1200", kSpeed, &kSpeedWords, "1200", "1"},
    {"Speed2400", kSpeed, &kSpeedWords, "2400", "2"},
    {"SpeedKeyStillTakes", kSpeed, &kSpeedWords, "2", "2"},
    {"SpeedNotOffered", kSpeed, &kSpeedWords, "9600", ""},
    {"SpeedWithBlank", kSpeed, &kSpeedWords, "2400 ", ""},
    {"SpeedPartOfAWord", kSpeed, &kSpeedWords, "240", ""},
    {"PortCapitals", kPort, &kPortWords, "COM2", "2"},
    {"PortSmall", kPort, &kPortWords, "com1", "1"},
    {"PortMixed", kPort, &kPortWords, "Com2", "2"},
    {"PortTakesNoSpeed", kPort, &kPortWords, "2400", ""},
    {"PortDigitStillTakes", kPort, &kPortWords, "1", "1"},
    {"YesSmall", kYesNo, &kYesNoWords, "yes", "Y"},
    {"YesCapitals", kYesNo, &kYesNoWords, "YES", "Y"},
    {"NoMixed", kYesNo, &kYesNoWords, "nO", "N"},
    {"YesAbbreviatedOtherwise", kYesNo, &kYesNoWords, "ye", ""},
    {"WordsOnlyWhereTheLegendHasThem", kYesNo, &kPortWords, "yes", ""},
};

class NaturalAnswers : public testing::TestWithParam<NaturalCase> {};

TEST_P(NaturalAnswers, AChoiceTakesTheValueAsWellAsItsKey) {
  const NaturalCase& c = GetParam();
  // The legend words go as a third argument; the key alone is still accepted alongside them.
  const PlainAnswer answer = answerFor({c.line, false}, c.request, *c.words);
  EXPECT_EQ(answer.keys, c.keys);
  // Holds when a refusal comes exactly when no keys do; on failure the refusal text is printed.
  EXPECT_EQ(answer.refusal.empty(), !c.keys.empty()) << answer.refusal;
}

INSTANTIATE_TEST_SUITE_P(Cases, NaturalAnswers, testing::ValuesIn(kNaturalCases),
                         [](const testing::TestParamInfo<NaturalCase>& info) {
                           return std::string(info.param.name);
                         });

struct LegendCase {
  const char* name;
  std::vector<std::string_view> pieces;
  KeyRequest request;
  std::vector<KeyWord> words;
};

// The legends as the screens print them: the keys stand out in their own colour.
TEST(KeyWords, AWordWithOneKeyInTheKeysColourStandsForThatKey) {
  // In these cases the pieces alternate plain text and keys, starting with text. A word joins the
  // text before a key, as in "COM" + "1", and a key outside the accepted set, or two keys in one
  // word, gives no word.
  const LegendCase cases[] = {
      {"Port",
       {"Select COM", "1 ", "or COM", "2 ", "by pressing ", "1 ", "or ", "2", ": "},
       kPort,
       kPortWords},
      {"Speed",
       {"Select ", "3", "00, ", "1", "200 or ", "2", "400 by pressing ", "3", ", ", "1 ", "or ",
        "2", ": "},
       kSpeed,
       kSpeedWords},
      {"YesNoFolded",
       {"Enter a file name?  Press ", "Y ", "for ", "Y", "es, ", "N ", "for ", "N", "o: "},
       kYesNo,
       kYesNoWords},
      {"KeyNotAccepted",
       {"Select COM", "1 ", "or COM", "2", ": "},
       KeyRequest::choice("1", false),
       {{"COM1", '1'}}},
      {"TwoKeysInAWord", {"Press ", "1", "/", "2", " now: "}, kPort, {}},
      {"NoLegend", {"Press RETURN to continue or ESCAPE to end. "}, kContinue, {}},
  };
  for (const LegendCase& c : cases) {
    // A new Console for each case keeps an earlier legend off row 14.
    Console screen;
    screen.setColours(kExplanationColours);
    screen.locate(14, 1);
    printKeyLegend(screen, c.pieces);
    // Only row 14 is read, and only keys the request accepts count, with its folding.
    EXPECT_EQ(keyWordsOf(screen, 14, c.request.accepted, c.request.fold), c.words) << c.name;
  }
}

}  // namespace
}  // namespace kv
