/*
 * Checks the answers-file parser and the record format against fixed expectations. A table of
 * parser cases feeds one parameterised test. For each case it compares every finding's line, part
 * of its text and warning flag in order, then the problem verdict and the stored values. A second
 * table drives full-screen runs through a scripted terminal. For each run, the answers file
 * written through the config writer and the run's record parsed back must both give the same
 * KV.CNF bytes. Two plain tests pin the report wording and the record's layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "answers/AnswersFile.h"
#include "answers/AnswersRecord.h"
#include "flow/Driver.h"
#include "flow/writer/ConfigFileWriter.h"
#include "support/ScriptedTerminal.h"
#include "support/TemporaryDirectory.h"

namespace kv {
namespace {

// A finding as a case expects it: its line, a part of what is wrong, and whether the
// value is written all the same.
struct Expected {
  int line;
  // Only a part of the finding's text: the test requires it to occur somewhere in that text, so a
  // case can match the start of a longer message.
  std::string wrong;
  // True for a finding whose value is still stored; only findings left false make hasProblems
  // expected to be true.
  bool warning = false;
};

struct ParserCase {
  const char* name;
  std::string text;
  std::vector<Expected> findings;
  // Checked through values.get after parsing; entries not listed go unchecked, and the empty file
  // of NamesLeftOutAreAsDistributed shows every entry at its distributed value.
  std::vector<std::pair<EntryNumber, std::string>> values;  // what the file sets
};

// One character more than the 40 that init takes, so it must draw the 41-characters finding.
const std::string k41 = std::string(41, 'a');

const ParserCase kParserCases[] = {
    {"CommentsBlanksSpacingAndAnyOrder",
     "# KV.CNF for the office\n\n   \n  # indented comment\nspeed=2400\n\tport\t=\t2  \n",
     {},
     {{1, "2"}, {3, "2400"}, {2, "ATZ"}}},
    {"ByteOrderMarkAndCrLf",
     "\xEF\xBB\xBFport = 2\r\nspeed = 300\r\n\r\nwait = 99\r\n",
     {{4, "wait \"99\" is outside the range its screen states", true}},
     {{1, "2"}, {3, "300"}, {6, "99"}}},
    {"CrAloneEndsALine",
     "port = 2\rspeed = 300\r\rpages = 5\r",
     {{4, "pages \"5\" is outside", true}},
     {{1, "2"}, {3, "300"}, {7, "5"}}},
    {"LastLineWithoutLineEnd", "port = 2", {}, {{1, "2"}}},
    {"QuotesKeepBlanksAndQuotes",
     "upload1 = \"\"\ndownload1 = \" \"\nupload2 =\ndownload2 = \"  Puma r \"\n"
     "init = \"\"AT\"\ndial = AT\"D\"\nphone = \"\"\n",
     {{7, "phone \"\" is not 4 digits", true}},
     {{8, ""}, {9, " "}, {10, " "}, {11, "Puma r"}, {2, "\"AT"}, {4, "AT\"D\""}, {5, ""}}},
    {"ModemCommandsInCapitals",
     "init = at&f s0=0 v1\ndial = atdt9w\nupload1 = puma s\n",
     {},
     {{2, "AT&F S0=0 V1"}, {4, "ATDT9W"}, {8, "puma s"}}},
    {"NamesLeftOutAreAsDistributed",
     "",
     {},
     {{1, "1"},
      {2, "ATZ"},
      {3, "1200"},
      {4, "ATDT"},
      {5, "9999"},
      {6, "45"},
      {7, "10"},
      {8, " "},
      {9, " "},
      {10, " "},
      {11, " "}}},
    {"LongestValues",
     "init = " + std::string(40, 'z') + "\nphone = 0000\nupload2 = " + std::string(40, '~') + "\n",
     {},
     {{2, std::string(40, 'Z')}, {5, "0000"}, {10, std::string(40, '~')}}},
    {"NotNameEqualsValue",
     "port 2\n= 2\n",
     {{1, "not a \"name = value\" line"}, {2, "not a \"name = value\" line"}},
     {}},
    {"UnknownNames",
     "sped = 2400\nSpeed = 2400\n",
     {{1, "unknown name \"sped\""}, {2, "unknown name \"Speed\""}},
     {}},
    {"NameGivenTwiceKeepsTheFirst",
     "port = 2\nport = 1\n",
     {{2, "port is given again, first on line 1"}},
     {{1, "2"}}},
    {"QuoteNotClosed", "init = \"ATZ\n", {{1, "opens a double quote it does not close"}}, {}},
    {"NotAChoice",
     "port = 3\nspeed = 9600\nport =\n",
     {{1, "port \"3\" is not one of its screen's choices"},
      {2, "speed \"9600\" is not one of its screen's choices"},
      {3, "port is given again"},
      {3, "port \"\" is not one of its screen's choices"}},
     {}},
    {"WiderThanTheField",
     "phone = 12345\ninit = " + k41 + "\nwait = \" 45\"\n",
     {{1, "phone \"12345\" is 5 characters long"},
      {2, "init \"" + k41 + "\" is 41 characters long"},
      {3, "wait \" 45\" is 3 characters long"}},
     {}},
    {"CharacterTheFieldCannotTake",
     "init = AT\xE9Z\ndial = AT\tDT\n",
     {{1, "init \"AT\\xe9Z\" holds a character its field cannot take"},
      {2, "dial \"AT\\x09DT\" holds a character"}},
     {}},
    {"StatedRangesWarn",
     "wait = 29\npages = 51\nphone = 12ab\nwait = 60\n",
     {{1, "wait \"29\" is outside the range its screen states, but is written", true},
      {2, "pages \"51\" is outside", true},
      {3, "phone \"12ab\" is not 4 digits", true},
      {4, "wait is given again"}},
     {}},
    {"EveryProblemInOneRun",
     "# a file with one of each\nport = 5\n\nsped = 1\nport = 1\nhello\nphone = 123456\n"
     "dial = \"x\n",
     {{2, "port \"5\""},
      {4, "unknown name"},
      {5, "given again"},
      {6, "not a \"name = value\""},
      {7, "6 characters long"},
      {8, "does not close"}},
     {}},
};

class AnswersParser : public testing::TestWithParam<ParserCase> {};

TEST_P(AnswersParser, FindsWhatTheCaseSays) {
  const ParsedAnswers parsed = parseAnswers(GetParam().text);
  const std::vector<Expected>& expected = GetParam().findings;
  // ASSERT rather than EXPECT, so the loop below never indexes past the findings; on a count
  // mismatch the lambda prints every finding that was found.
  ASSERT_EQ(parsed.findings.size(), expected.size()) << [&] {
    std::string all;
    for (const Finding& finding : parsed.findings) all += describe("a", finding);
    return all;
  }();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Finding& found = parsed.findings[i];
    SCOPED_TRACE(describe("a", found));
    EXPECT_EQ(found.line, expected[i].line);
    EXPECT_NE(found.wrong.find(expected[i].wrong), std::string::npos);
    EXPECT_EQ(found.warning, expected[i].warning);
    // Every finding must also carry a suggestion of what would be right.
    EXPECT_FALSE(found.right.empty());
  }
  // StatedRangesWarn, for instance, has three warnings and one repeated name, so it expects
  // problems; a case whose findings all warn expects none.
  const bool problems = std::any_of(expected.begin(), expected.end(),
                                    [](const Expected& finding) { return !finding.warning; });
  EXPECT_EQ(parsed.hasProblems(), problems);
  for (const auto& [entry, value] : GetParam().values)
    EXPECT_EQ(parsed.values.get(entry), value) << "entry " << entry;
}

// Each case's name becomes the test's name, so names may hold only letters, digits and
// underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Cases, AnswersParser, testing::ValuesIn(kParserCases),
                         [](const testing::TestParamInfo<ParserCase>& info) {
                           return std::string(info.param.name);
                         });

// Each finding is one line a user can jump to: "FILE:LINE: what is wrong; what would be
// right".
TEST(AnswersParser, FindingsReadAsFileLineWhatIsWrongAndWhatWouldBeRight) {
  // One finding per line: a bad choice, an unknown name, a name that differs only in case, and a
  // range warning.
  const ParsedAnswers parsed = parseAnswers("port = 3\nsped = 1\nInit = x\nwait = 99\n");
  std::string said;
  for (const Finding& finding : parsed.findings) said += describe("answers.txt", finding);
  // A name that is wrong only in case gets its one right spelling as the suggestion, while any
  // other unknown name gets the whole list of names.
  EXPECT_EQ(said,
            "answers.txt:1: port \"3\" is not one of its screen's choices; 1 or 2 would be right\n"
            "answers.txt:2: unknown name \"sped\"; one of port, init, speed, dial, phone, wait, "
            "pages, upload1, download1, upload2, download2 would be right\n"
            "answers.txt:3: unknown name \"Init\"; \"init\" would be right\n"
            "answers.txt:4: wait \"99\" is outside the range its screen states, but is written "
            "all the same; a number from 30 to 60 would be right\n");
}

// The full-screen keys for a run: each entry's keys in turn (a choice's key, what is
// typed into a field, "n" or "y" and a name for a transfer), then the review's keys,
// which end with RETURN to write the file.
struct KeyedRun {
  const char* name;
  std::string answers;
  std::vector<std::string> entryKeys;  // eleven; a field's keys end with its RETURN
  // Appended after the eleventh entry's keys, with no continue prompt between them.
  std::string reviewKeys;
};

// Empties a field: a first key of one blank starts a new value, which the field trims.
const std::string kEmpty = " \r";
// RETURN alone keeps what the field shows, which in AsDistributed leaves each field at its
// distributed value.
const std::string kKeep = "\r";

std::string keysOf(const KeyedRun& run) {
  // Two RETURNs come before the first entry's keys.
  std::string keys = "\r\r";
  for (EntryNumber entry = 1; entry <= kEntryCount; ++entry) {
    // entryKeys must hold kEntryCount strings, where index 0 belongs to entry 1.
    keys += run.entryKeys[static_cast<std::size_t>(entry - 1)];
    if (entry < kEntryCount) keys += '\r';  // the continue prompt; entry 11 has none
  }
  // For AsDistributed the keys run RETURN, RETURN, then 1 and its continue RETURN, then kKeep's
  // RETURN and its continue RETURN, then 1 for entry 3, and so on, ending with the review's single
  // RETURN.
  return keys + run.reviewKeys;
}

// Exactly 40 characters (26 letters, 10 digits, then a blank, an ampersand, an equals sign and an
// exclamation mark), enough to fill the widest field.
const std::string k40 = "abcdefghijklmnopqrstuvwxyz0123456789 &=!";

// In ReEnteredTransfers the review keys change entries answered earlier, such as speed, first
// keyed as 1, so its answers text holds the values after the review.
const KeyedRun kKeyedRuns[] = {
    {"AsDistributed", "", {"1", kKeep, "1", kKeep, kKeep, kKeep, kKeep, "n", "n", "n", "n"}, "\r"},
    {"LongestValues",
     "port = 2\ninit = " + k40 + "\nspeed = 300\ndial = " + k40 +
         "\nphone = 1234\nwait = 60\n"
         "pages = 50\nupload1 = " +
         k40 + "\ndownload1 = " + k40 + "\nupload2 = " + k40 + "\ndownload2 = " + k40 + "\n",
     {"2", k40 + "\r", "3", k40 + "\r", "1234\r", "60\r", "50\r", "y" + k40 + "\r",
      "y" + k40 + "\r", "y" + k40 + "\r", "y" + k40 + "\r"},
     "\r"},
    {"EmptyFields",
     "init =\ndial = \"\"\nphone =\nwait =\npages =\nupload1 = \"\"\ndownload2 = \"\"\n",
     {"1", kEmpty, "1", kEmpty, kEmpty, kEmpty, kEmpty, "y" + kEmpty, "n", "n", "y" + kEmpty},
     "\r"},
    {"Capitals",
     "init = at&f s0=0 v1\ndial = atdt9w\nupload2 = Puma s\n",
     {"1", "at&f s0=0 v1\r", "1", "atdt9w\r", kKeep, kKeep, kKeep, "n", "n", "y" + kKeep, "n"},
     "\r"},
    {"ReEnteredTransfers",
     "# changed at the review\nupload1 =\ndownload1 = ZMODEMD\ndownload2 = Puma r c:\\zip\\\n"
     "speed = 2400\n",
     {"1", kKeep, "1", kKeep, kKeep, kKeep, kKeep, "y" + kKeep, "n", "n", "yPuma r\r"},
     "Hn\rIy\r\rKyPuma r c:\\zip\\\rC2\r\r"},
};

class KeyedAnswers : public testing::TestWithParam<KeyedRun> {};

// The keyed answers write, byte for byte, the KV.CNF that the keys write on the full
// screen; and the record of that run reads back to the same file.
TEST_P(KeyedAnswers, WriteTheFileTheKeysWrite) {
  test::ScriptedTerminal terminal;
  terminal.typeEach(keysOf(GetParam()));
  const test::TemporaryDirectory keysDirectory;
  // The session writes its KV.CNF into keysDirectory.
  Session session(terminal, keysDirectory.path());
  // The run must end restored and must have written before its file is read.
  ASSERT_EQ(runProgram(session), ExitReason::Restored);
  ASSERT_TRUE(session.written);
  const std::string byKeys = test::readFile(keysDirectory.path() / "kv.cnf");

  const ParsedAnswers answers = parseAnswers(GetParam().answers);
  EXPECT_FALSE(answers.hasProblems());
  const test::TemporaryDirectory answersDirectory;
  // The answers go through the config writer into a second directory, so the two files can be
  // compared byte for byte.
  writeConfigFile(answers.values, answersDirectory.path());
  EXPECT_EQ(test::readFile(answersDirectory.path() / "kv.cnf"), byKeys);

  // Round trip: the session's values are formatted as a record and parsed back, and they must
  // format to the same bytes.
  const ParsedAnswers recorded = parseAnswers(formatRecord(session.values));
  EXPECT_FALSE(recorded.hasProblems());
  EXPECT_EQ(formatConfigFile(recorded.values), byKeys);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyedAnswers, testing::ValuesIn(kKeyedRuns),
                         [](const testing::TestParamInfo<KeyedRun>& info) {
                           return std::string(info.param.name);
                         });

// The record says what it is, then one line a setting; quotes only where a bare value
// would read back otherwise.
TEST(AnswersRecord, SaysWhatItIsThenOneLineASetting) {
  ConfigValues values;
  // Indexed by entry minus 1: init holds quote characters, phone and download1 are empty, and
  // upload1 is one blank.
  const char* stored[] = {"2", "\"AT\"", "300", "ATDT", "", "45", "10", " ", "", "a b", "Puma r"};
  for (EntryNumber entry = 1; entry <= kEntryCount; ++entry) values.set(entry, stored[entry - 1]);
  const std::string record = formatRecord(values);
  EXPECT_TRUE(record.starts_with("# ")) << record;
  // Worked example: upload1's lone blank is written bare and download1's empty value as a quoted
  // pair, because a bare empty transfer value reads back as one blank, as upload2 in
  // QuotesKeepBlanksAndQuotes shows; init's quoted value gains an outer pair.
  EXPECT_EQ(record.substr(record.find('\n') + 1),
            "port = 2\ninit = \"\"AT\"\"\nspeed = 300\ndial = ATDT\nphone =\nwait = 45\n"
            "pages = 10\nupload1 =\ndownload1 = \"\"\nupload2 = a b\ndownload2 = Puma r\n");
  // Reading the record back must give the same KV.CNF as the values it came from.
  EXPECT_EQ(formatConfigFile(parseAnswers(record).values), formatConfigFile(values));
}

}  // namespace
}  // namespace kv
