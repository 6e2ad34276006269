// Plain mode with its answers from a file: the first line refused, or input that ends
// before KV.CNF is written, ends the run with one line for standard error.
#include <gtest/gtest.h>

#include <string>

#include "flow/Driver.h"
#include "plain/PlainTerminal.h"
#include "support/ScriptedLines.h"
#include "support/TemporaryDirectory.h"

namespace kv {
namespace {

// Both pages, port 2, keep ATZ, speed 2400, keep the next four, no transfer programs,
// then write at the review: 24 lines.
const std::string kAnswers = test::lines({"", "", "2", "", "",  "", "2", "", "",  "", "",  "",
                                          "", "", "",  "", "n", "", "n", "", "n", "", "n", ""});

struct StrictRun {
  ExitReason reason;
  std::string failure;
  std::string output;
  bool written;
};

StrictRun runStrict(const std::string& answers, PlainTerminal::Refusals refusals) {
  const test::TemporaryDirectory scratch;
  test::ScriptedLines device(answers);
  PlainTerminal terminal(device, refusals);
  Session session(terminal, scratch.path());
  const ExitReason reason = runProgram(session);
  terminal.finish(session.console, reason, session.written, "DIR");
  return {reason, terminal.answersFailure(), device.output,
          std::filesystem::exists(scratch.path() / "kv.cnf")};
}

struct StrictCase {
  const char* name;
  std::string answers;
  std::string failure;        // empty: none
  std::string lastLine = {};  // the ending said on the output; empty: none
};

const std::string kNotWritten = " KV.CNF was not written.";

const StrictCase kStrictCases[] = {
    {"RefusedChoice", test::lines({"", "", "3"}),
     "line 3: \"3\" does not answer \"Select COM1 or COM2 by pressing 1 or 2:\". Please answer 1 "
     "or 2." +
         kNotWritten},
    {"RefusedContinue", test::lines({"x"}),
     "line 1: \"x\" does not answer \"Press RETURN to continue or ESCAPE to end.\". Please "
     "answer an empty line or ESCAPE." +
         kNotWritten},
    {"RefusedField", test::lines({"", "", "2", "", "", "", "2", "", "", "", "12345"}),
     "line 11: \"12345\" does not answer \"Four phone number digits: [9999]\". Please type at "
     "most 4 characters." +
         kNotWritten},
    {"ControlCharacterShownAsAQuestionMark", test::lines({"", "", "2", "", "a\tb"}),
     "line 5: \"a?b\" does not answer \"Initialization string: [ATZ]\". Please type only ASCII "
     "letters, digits, blanks and punctuation." +
         kNotWritten},
    {"LongLineCutShort", test::lines({"", "", "2", "", std::string(300, 'x')}),
     "line 5: \"" + std::string(40, 'x') +
         "\"... does not answer \"Initialization string: [ATZ]\". Please type at most 40 "
         "characters." +
         kNotWritten},
    {"NoInput", "",
     "line 1: the answers ended before \"Press RETURN to continue or ESCAPE to end.\" was "
     "answered;" +
         kNotWritten},
    {"EndsBeforeTheReviewsLine", kAnswers.substr(0, kAnswers.size() - 1),
     "line 24: the answers ended before \"Press A-to-K to change any one entry.\" was answered;" +
         kNotWritten},
    // What a file can rely on: the values at the choices, ESCAPE, and lines after the
    // one that writes the file.
    {"NaturalAnswersAreTaken",
     test::lines({"", "", "COM2", "",   "", "",   "2400", "",    "", "", "",   "", "",
                  "", "", "",     "no", "", "No", "",     "yes", "", "", "NO", ""}),
     "", "KV.CNF written in DIR.\n"},
    {"EscapeEndsWithoutWriting", test::lines({"", "", "2", "\x1b"}), "",
     "Ended without writing KV.CNF.\n"},
    {"LinesAfterTheWriteAreLeft", kAnswers + test::lines({"more", "lines"}), "",
     "KV.CNF written in DIR.\n"},
};

class PlainStrictAnswers : public testing::TestWithParam<StrictCase> {};

// The failure is said once, for standard error: no refusal or ending line on the output.
TEST_P(PlainStrictAnswers, EndAtTheFirstLineThatCannotBeTaken) {
  const StrictRun run = runStrict(GetParam().answers, PlainTerminal::Refusals::EndRun);
  EXPECT_EQ(run.failure, GetParam().failure);
  EXPECT_TRUE(test::isPlainText(run.failure)) << run.failure;
  EXPECT_EQ(run.written, GetParam().lastLine.starts_with("KV.CNF written"));
  EXPECT_EQ(run.output.find("Please "), std::string::npos) << run.output;
  int endings = 0;
  for (const char* ending : {"KV.CNF written in", "Ended without writing", "The input ended",
                             "Interrupted;", "could not be written"})
    for (std::size_t at = run.output.find(ending); at != std::string::npos;
         at = run.output.find(ending, at + 1))
      ++endings;
  EXPECT_EQ(endings, GetParam().lastLine.empty() ? 0 : 1) << run.output;
  EXPECT_TRUE(run.output.ends_with(GetParam().lastLine)) << run.output;
  EXPECT_EQ(run.reason == ExitReason::InputExhausted, !GetParam().failure.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PlainStrictAnswers, testing::ValuesIn(kStrictCases),
                         [](const testing::TestParamInfo<StrictCase>& info) {
                           return std::string(info.param.name);
                         });

// At a terminal a refused line is said and the question asked again, as ever; the end
// of the input is said on the output.
TEST(PlainStrictAnswers, AtATerminalARefusedLineAsksAgain) {
  const StrictRun refused =
      runStrict(test::lines({"", "", "3", "2"}), PlainTerminal::Refusals::AskAgain);
  EXPECT_EQ(refused.failure, "");
  EXPECT_NE(refused.output.find("Please answer 1 or 2.\nSelect COM1 or COM2 by pressing 1 or 2:"),
            std::string::npos)
      << refused.output;
  EXPECT_TRUE(refused.output.ends_with("The input ended; KV.CNF was not written.\n"));
}

}  // namespace
}  // namespace kv
