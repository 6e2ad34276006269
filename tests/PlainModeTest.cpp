#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "answers/AnswersModes.h"
#include "flow/Driver.h"
#include "plain/PlainTerminal.h"
#include "support/DocumentExamples.h"
#include "support/ScriptedLines.h"
#include "support/ScriptedTerminal.h"
#include "support/TemporaryDirectory.h"

namespace kv {
namespace {

// The key story of TypicalRunTest, one line an answer: both pages, port 1, keep ATZ,
// speed 2400, keep the next four, name the first two transfer programs and decline
// the others, then at the review change the speed to 1200 and write the file.
const std::string kTypicalAnswers =
    test::lines({"", "",  "1", "", "",  "", "2", "",  "", "",  "",  "",  "", "", "",
                 "", "Y", "",  "", "y", "", "",  "N", "", "n", "C", "1", "", ""});
const std::string kTypicalKeys = "\r\r1\r\r\r2\r\r\r\r\r\r\r\r\rY\r\ry\r\rN\rnC1\r\r";
const std::string kTypicalFile =
    "\"1\"\r\n\"ATZ\"\r\n\"1200\"\r\n\"ATDT\"\r\n\"9999\"\r\n\"45\"\r\n\"10\"\r\n"
    "\"ZMODEMU\"\r\n\"ZMODEMD\"\r\n\" \"\r\n\" \"\r\n";

struct Outcome {
  ExitReason reason;
  std::string conversation;  // what was said, with each line read after "> "
  std::string output;        // what was said
  std::optional<std::string> file;
  int discards = 0;
  int pauses = 0;
};

std::optional<std::string> fileIn(const std::filesystem::path& directory) {
  const auto file = directory / "kv.cnf";
  if (!std::filesystem::exists(file)) return std::nullopt;
  return test::readFile(file);
}

// text with every directory in it as "<directory>", so that a golden holds no path
// of the machine it ran on.
std::string withoutDirectory(std::string text, const std::string& directory) {
  for (std::size_t at = text.find(directory); at != std::string::npos;
       at = text.find(directory, at))
    text.replace(at, directory.size(), "<directory>");
  return text;
}

Outcome runPlain(test::ScriptedLines& device, const std::filesystem::path& directory) {
  PlainTerminal terminal(device);
  Session session(terminal, directory);
  const ExitReason reason = runProgram(session);
  terminal.finish(session.console, reason, session.written, directory.string());
  return {reason,
          withoutDirectory(device.conversation, directory.string()),
          withoutDirectory(device.output, directory.string()),
          fileIn(directory),
          device.discards,
          device.pauses};
}

Outcome runPlain(const std::string& answers, const std::filesystem::path& directory,
                 bool interactive = false) {
  test::ScriptedLines device(answers, interactive);
  return runPlain(device, directory);
}

Outcome runKeys(const std::string& keys, const std::filesystem::path& directory) {
  test::ScriptedTerminal terminal;
  terminal.typeEach(keys);
  Session session(terminal, directory);
  return {runProgram(session), {}, {}, fileIn(directory)};
}

// The golden holds what plain mode says, with each line it reads after "> " where it
// reads it: the dialogue a user at a terminal sees.
TEST(PlainMode, TypicalRunReadsAsItsGolden) {
  const test::TemporaryDirectory scratch;
  const Outcome plain = runPlain(kTypicalAnswers, scratch.path());
  EXPECT_EQ(plain.reason, ExitReason::Restored);
  EXPECT_EQ(plain.conversation,
            test::readFile(KV_SOURCE_DIR "/tests/goldens/typical-run-plain.txt"));
  EXPECT_TRUE(test::isPlainText(plain.output));
  EXPECT_EQ(plain.file, kTypicalFile);
}

struct Equivalent {
  const char* name;
  std::string answers;
  std::string keys;
  std::string file;
};

// The README's scripted example, and the plain answers that stand for it.
const std::string kReadmeAnswers = "\n\n2\n\n\n\n2\n\n\n\n\n\n\n\n\n\nn\n\nn\n\nn\n\nn\n\n";
const std::string kReadmeKeys = "\r\r2\r\r\r2\r\r\r\r\r\r\r\r\rn\rn\rn\rn\r";

// The README's printf example whose bytes begin with start, "\\r" and "\\n" made
// control bytes.
std::string readmeExample(std::string_view start) {
  const std::string readme = test::readFile(KV_SOURCE_DIR "/README.md");
  const std::size_t begin = readme.find("printf '" + std::string(start));
  if (begin == std::string::npos) return {};
  std::string bytes;
  for (std::size_t at = begin + 8; at < readme.size() && readme[at] != '\''; ++at) {
    const bool escaped = readme[at] == '\\';
    bytes += !escaped ? readme[at] : readme[at + 1] == 'r' ? '\r' : '\n';
    if (escaped) ++at;
  }
  return bytes;
}

// The README's keyed answers file writes what its scripted example writes.
TEST(PlainMode, ReadmesAnswersFileWritesTheFileOfItsScriptedExample) {
  ASSERT_EQ(readmeExample("\\r"), kReadmeKeys);
  const test::TemporaryDirectory keysDirectory;
  const test::TemporaryDirectory answersDirectory;
  const Outcome keys = runKeys(kReadmeKeys, keysDirectory.path());
  test::writeFile(answersDirectory.path() / "answers.txt",
                  test::hereDocument(test::readFile(KV_SOURCE_DIR "/README.md")));
  std::ostringstream errors;
  EXPECT_EQ(writeFromAnswers((answersDirectory.path() / "answers.txt").string(), -1,
                             answersDirectory.path(), errors),
            0);
  EXPECT_EQ(errors.str(), "");
  ASSERT_TRUE(keys.file);
  EXPECT_EQ(fileIn(answersDirectory.path()), keys.file);
}

const Equivalent kEquivalents[] = {
    {"TypicalRun", kTypicalAnswers, kTypicalKeys, kTypicalFile},
    {"ReadmeExample", kReadmeAnswers, kReadmeKeys,
     "\"2\"\r\n\"ATZ\"\r\n\"2400\"\r\n\"ATDT\"\r\n\"9999\"\r\n\"45\"\r\n\"10\"\r\n"
     "\" \"\r\n\" \"\r\n\" \"\r\n\" \"\r\n"},
    // Typed values: capitals for the modem commands, a line of one blank empties a
    // field, trailing blanks go, and a value is typed into entry 11 before the review.
    {"TypedValues", test::lines({"",        "",
                                 "2",       "",
                                 "at&f1  ", "",
                                 "3",       "",
                                 "atdp9w",  "",
                                 "1234",    "",
                                 "30",      "",
                                 "25",      "",
                                 "y",       "DSZ u",
                                 "",        "Y",
                                 " ",       "",
                                 "n",       "",
                                 "y",       "Puma r c:\\zip\\",
                                 "C",       "1",
                                 "",        ""}),
     "\r\r2\rat&f1  \r\r3\ratdp9w\r\r1234\r\r30\r\r25\r\ryDSZ u\r\rY \r\rn\ryPuma r c:\\zip\\\r"
     "C1\r\r\r",
     "\"2\"\r\n\"AT&F1\"\r\n\"1200\"\r\n\"ATDP9W\"\r\n\"1234\"\r\n\"30\"\r\n\"25\"\r\n"
     "\"DSZ u\"\r\n\"\"\r\n\" \"\r\n\"Puma r c:\\zip\\\"\r\n"},
    // The values themselves at the choices, in any case: COM2, 2400, yes and no.
    {"NaturalAnswers",
     test::lines({"", "",    "com2", "", "",   "", "2400", "", "", "",   "",  "",    "", "", "",
                  "", "YES", "",     "", "No", "", "yes",  "", "", "no", "C", "300", "", ""}),
     "\r\r2\r\r\r2\r\r\r\r\r\r\r\r\rY\r\rN\rY\r\rNC3\r\r",
     "\"2\"\r\n\"ATZ\"\r\n\"300\"\r\n\"ATDT\"\r\n\"9999\"\r\n\"45\"\r\n\"10\"\r\n"
     "\"ZMODEMU\"\r\n\" \"\r\n\"Puma s\"\r\n\" \"\r\n"},
    // Refused lines hand out no key: the run goes on as if they were never typed.
    {"RefusedLinesLeaveNoTrace",
     test::lines({"",
                  "x",
                  "",
                  "3",
                  "",
                  "1",
                  "yes",
                  "",
                  "",
                  "atz                                       x",
                  "",
                  "",
                  "4",
                  "2",
                  "",
                  "",
                  "",
                  "12345",
                  "9",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "",
                  "n",
                  "",
                  "n",
                  "",
                  "n",
                  "",
                  "n",
                  "z",
                  "\x1b"
                  "c",
                  "\t",
                  ""}),
     "\r\r1\r\r\r2\r\r\r9\r\r\r\r\r\r\rn\rn\rn\rn\r",
     "\"1\"\r\n\"ATZ\"\r\n\"2400\"\r\n\"ATDT\"\r\n\"9\"\r\n\"45\"\r\n\"10\"\r\n"
     "\" \"\r\n\" \"\r\n\" \"\r\n\" \"\r\n"},
};

class PlainAnswersFile : public testing::TestWithParam<Equivalent> {};

// An answers file writes, byte for byte, the file its keys write on the full screen.
TEST_P(PlainAnswersFile, WritesTheFileTheKeysWrite) {
  const test::TemporaryDirectory plainDirectory;
  const test::TemporaryDirectory keysDirectory;
  const Outcome plain = runPlain(GetParam().answers, plainDirectory.path());
  const Outcome keys = runKeys(GetParam().keys, keysDirectory.path());
  EXPECT_EQ(plain.reason, ExitReason::Restored);
  EXPECT_EQ(keys.reason, ExitReason::Restored);
  EXPECT_EQ(plain.file, GetParam().file);
  EXPECT_EQ(keys.file, GetParam().file);
  EXPECT_TRUE(test::isPlainText(plain.output));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlainAnswersFile, testing::ValuesIn(kEquivalents),
                         [](const testing::TestParamInfo<Equivalent>& info) {
                           return std::string(info.param.name);
                         });

struct Exchange {
  const char* name;
  std::string answers;
  std::string said;  // a part of the conversation, answers after "> "
};

const std::string kContinue = "Press RETURN to continue or ESCAPE to end.\n";

const Exchange kExchanges[] = {
    {"ContinueNamesItsKeys", test::lines({"x"}),
     "> x\nPlease answer an empty line or ESCAPE.\n" + kContinue},
    {"PortNamesItsKeys", test::lines({"", "", "", "3", "2"}),
     "Select COM1 or COM2 by pressing 1 or 2:\n> \nPlease answer 1 or 2.\n"
     "Select COM1 or COM2 by pressing 1 or 2:\n> 3\nPlease answer 1 or 2.\n"
     "Select COM1 or COM2 by pressing 1 or 2:\n> 2\n2\n" +
         kContinue},
    {"FieldNamesItsWidth", test::lines({"", "", "1", "", "", "", "2", "", "", "", "12345", "12"}),
     "Four phone number digits: [9999]\n> 12345\nPlease type at most 4 characters.\n"
     "Four phone number digits: [9999]\n> 12\n" +
         kContinue},
    {"SpeedIsEchoed", test::lines({"", "", "1", "", "", "", "3"}),
     "Select 300, 1200 or 2400 by pressing 3, 1 or 2:\n> 3\n300\n" + kContinue},
    {"YesAsksForTheName",
     test::lines({"", "", "1", "", "", "", "2", "", "", "", "", "", "", "", "", "", "y"}),
     "Enter a file name?  Press Y for Yes, N for No:\n> y\nY\nFile name: [ZMODEMU]\n"},
};

class PlainExchange : public testing::TestWithParam<Exchange> {};

TEST_P(PlainExchange, SaysWhatItShould) {
  const test::TemporaryDirectory scratch;
  const Outcome plain = runPlain(GetParam().answers, scratch.path());
  EXPECT_EQ(plain.reason, ExitReason::InputExhausted);
  EXPECT_NE(plain.conversation.find(GetParam().said), std::string::npos) << plain.conversation;
  EXPECT_FALSE(plain.file);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlainExchange, testing::ValuesIn(kExchanges),
                         [](const testing::TestParamInfo<Exchange>& info) {
                           return std::string(info.param.name);
                         });

struct WayOut {
  const char* name;
  std::string answers;
  ExitReason reason;
  std::string lastLine;
};

// Every ending says one line, the last; every way out but the review's empty line
// writes nothing.
TEST(PlainMode, EveryEndingSaysOneLine) {
  const std::string notWritten = "Ended without writing KV.CNF.\n";
  const std::string inputEnded = "The input ended; KV.CNF was not written.\n";
  const WayOut ways[] = {
      {"Written", kTypicalAnswers, ExitReason::Restored, "KV.CNF written in <directory>.\n"},
      {"NoInput", "", ExitReason::InputExhausted, inputEnded},
      {"EndOfInputInAField", test::lines({"", "", "1", ""}) + "at&f", ExitReason::InputExhausted,
       inputEnded},
      {"EndOfInputAtTheReview", kTypicalAnswers.substr(0, kTypicalAnswers.size() - 1),
       ExitReason::InputExhausted, inputEnded},
      {"EscapeAtTheFirstPage", test::lines({"\x1b"}), ExitReason::Restored, notWritten},
      {"EscapeAtAFieldsContinue", test::lines({"", "", "1", "", "at&f", "\x1b"}),
       ExitReason::Restored, notWritten},
      {"EscapeAtTheReview", kTypicalAnswers.substr(0, kTypicalAnswers.size() - 1) + "\x1b\n",
       ExitReason::Restored, notWritten},
  };
  for (const WayOut& way : ways) {
    const test::TemporaryDirectory scratch;
    const Outcome plain = runPlain(way.answers, scratch.path());
    EXPECT_EQ(plain.reason, way.reason) << way.name;
    EXPECT_TRUE(plain.output.ends_with(way.lastLine)) << way.name << "\n" << plain.output;
    EXPECT_EQ(plain.file.has_value(), way.name == std::string("Written")) << way.name;
    EXPECT_TRUE(test::isPlainText(plain.output)) << way.name;
  }
}

// At a terminal the answer is typed on the question's line and the terminal's echo
// ends it; a refusal and the question asked again follow on lines of their own. The
// first field says once what a line does there.
TEST(PlainMode, AtATerminalTheAnswerIsTypedOnTheQuestionsLine) {
  const test::TemporaryDirectory scratch;
  test::ScriptedLines device(test::lines({"", "", "3", "1", "", "", "", "2", "", "", "x"}), true);
  const Outcome plain = runPlain(device, scratch.path());
  EXPECT_NE(plain.conversation.find("Press RETURN to continue or ESCAPE to end. \n"
                                    "Note the contents of KV.CNF"),
            std::string::npos)
      << plain.conversation;
  EXPECT_NE(plain.conversation.find("Select COM1 or COM2 by pressing 1 or 2: 3\n"
                                    "Please answer 1 or 2.\n"
                                    "Select COM1 or COM2 by pressing 1 or 2: 1\n1\n"),
            std::string::npos)
      << plain.conversation;
  EXPECT_NE(plain.conversation.find("An empty line keeps the value in brackets; a line of one "
                                    "blank empties it.\nInitialization string: [ATZ] \n"),
            std::string::npos)
      << plain.conversation;
  // The input ends on an open question: the ending starts a line of its own.
  EXPECT_TRUE(plain.conversation.ends_with(
      "Press RETURN to continue or ESCAPE to end. x\nPlease answer an empty line or ESCAPE.\n"
      "Press RETURN to continue or ESCAPE to end. \nThe input ended; KV.CNF was not written.\n"))
      << plain.conversation;
}

TEST(PlainMode, TheFieldHintIsSaidOnceBeforeTheFirstField) {
  const test::TemporaryDirectory scratch;
  const std::string output = runPlain(kTypicalAnswers, scratch.path()).output;
  const std::string hint =
      "An empty line keeps the value in brackets; a line of one blank "
      "empties it.\nInitialization string: [ATZ]\n";
  const std::size_t at = output.find(hint);
  EXPECT_NE(at, std::string::npos) << output;
  EXPECT_EQ(output.find("An empty line keeps", at + 1), std::string::npos) << output;
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream stream(text);
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// At a terminal 40 columns wide, as a 40-cell braille display shows one, every line
// fits with a column to spare and no word is split: the words are those of the run
// said to a file. There, with no width to fit, each paragraph is one line.
TEST(PlainMode, At40ColumnsNoWordIsSplit) {
  const test::TemporaryDirectory piped;
  const test::TemporaryDirectory answersFile;
  const Outcome whole = runPlain(kTypicalAnswers, piped.path());
  test::ScriptedLines device(kTypicalAnswers, false, 40);
  const Outcome narrow = runPlain(device, answersFile.path());
  std::istringstream lines(narrow.output);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 39u) << line;
  EXPECT_EQ(wordsOf(narrow.output), wordsOf(whole.output));
  EXPECT_EQ(narrow.file, kTypicalFile);
  EXPECT_NE(whole.output.find("\nKV.CNF is a small file of only eleven (11) lines. Each line "
                              "must hold the correct information"),
            std::string::npos);
}

// An open question leaves the cursor a column before the edge, where the answer starts.
TEST(PlainMode, At40ColumnsTheQuestionLeavesRoomForTheAnswer) {
  const test::TemporaryDirectory scratch;
  test::ScriptedLines device(test::lines({"", "", "1"}), true, 40);
  const Outcome plain = runPlain(device, scratch.path());
  EXPECT_NE(plain.conversation.find("Select COM1 or COM2 by pressing 1 or\n2: 1\n"),
            std::string::npos)
      << plain.conversation;
}

// After Ctrl+Z and fg the question waiting for its answer is asked again; the run goes
// on as if nothing happened.
TEST(PlainMode, AfterASuspendTheQuestionIsAskedAgain) {
  const test::TemporaryDirectory scratch;
  test::ScriptedLines device(kTypicalAnswers);
  device.resumeAtRead = 2;  // at the port
  const Outcome plain = runPlain(device, scratch.path());
  const std::string question = "Select COM1 or COM2 by pressing 1 or 2:\n";
  EXPECT_NE(plain.conversation.find(question + "[suspended]\n" + question + "> 1\n1\n"),
            std::string::npos)
      << plain.conversation;
  EXPECT_EQ(plain.file, kTypicalFile);
}

// A KV.CNF that cannot be written: the report's line follows the review, and on a
// terminal its question too, said once, answered by any line; the last line says the
// file was not written.
TEST(PlainMode, FailureReportIsSaidAsLines) {
  const std::string report = "Path/File access error in module KV-SETUP at address 1A2F:0041\n";
  const std::string ending = "KV.CNF could not be written.\n";
  for (const bool interactive : {false, true}) {
    SCOPED_TRACE(interactive ? "interactive" : "redirected");
    const test::TemporaryDirectory scratch;
    test::writeFile(scratch.path() / "kv.cnf", "old");
    ::chmod((scratch.path() / "kv.cnf").c_str(), 0444);
    const Outcome plain = runPlain(kTypicalAnswers + "any\n", scratch.path(), interactive);
    EXPECT_EQ(plain.reason, ExitReason::Reported);
    // On a terminal each answer is typed on its question's line, and echoed there.
    const std::string end = interactive
                                ? "Press A-to-K to change any one entry. \n" + report +
                                      "Hit any key to return to system any\n" + ending
                                : "Press A-to-K to change any one entry.\n> \n" + report + ending;
    EXPECT_TRUE(plain.conversation.ends_with(end)) << plain.conversation;
    EXPECT_EQ(plain.discards, interactive ? 1 : 0);
    EXPECT_EQ(plain.pauses, interactive ? 1 : 0);
    EXPECT_EQ(plain.file, "old");
  }
}

// Each wait tells the terminal what it asks: what plain mode says and takes rests on it.
TEST(PlainMode, EveryWaitSaysWhatItAsks) {
  test::ScriptedTerminal terminal;
  terminal.typeEach(kTypicalKeys);
  const test::TemporaryDirectory scratch;
  Session session(terminal, scratch.path());
  runProgram(session);
  using Kind = KeyRequest::Kind;
  const std::string continueKeys = "\r\x1b";
  const std::string reviewKeys =
      "\r\x1b"
      "ABCDEFGHIJK";
  const std::pair<std::size_t, test::AskedFor> asked[] = {
      {0, {Kind::Choice, continueKeys, false, 0, 0}}, {2, {Kind::Choice, "12", false, 0, 0}},
      {4, {Kind::Field, "", false, 24, 63}},          {6, {Kind::Choice, "312", false, 0, 0}},
      {10, {Kind::Field, "", false, 27, 30}},         {16, {Kind::Choice, "YN", true, 0, 0}},
      {17, {Kind::Field, "", false, 12, 51}},         {25, {Kind::Choice, reviewKeys, true, 0, 0}},
  };
  ASSERT_EQ(terminal.requests.size(), kTypicalKeys.size());
  for (const auto& [wait, request] : asked) EXPECT_EQ(terminal.requests[wait], request) << wait;
}

}  // namespace
}  // namespace kv
