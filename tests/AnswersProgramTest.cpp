// The built programs run as a script runs them: --answers, --check and --record with
// files and pipes, their standard error and their exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/BuiltPrograms.h"
#include "support/TemporaryDirectory.h"
#include "support/TmuxSession.h"

namespace kv {
namespace {

// The README's scripted example: port 2, speed 2400, the rest as suggested, no transfer
// programs; and the file it writes.
const std::string kKeys = "\r\r2\r\r\r2\r\r\r\r\r\r\r\r\rn\rn\rn\rn\r";
const std::string kAnswers = "\n\n2\n\n\n\n2\n\n\n\n\n\n\n\n\n\nn\n\nn\n\nn\n\nn\n\n";
const std::string kFile =
    "\"2\"\r\n\"ATZ\"\r\n\"2400\"\r\n\"ATDT\"\r\n\"9999\"\r\n\"45\"\r\n\"10\"\r\n"
    "\" \"\r\n\" \"\r\n\" \"\r\n\" \"\r\n";

class AnswersProgram : public testing::TestWithParam<test::Binary> {
 protected:
  const std::string program = test::shellQuote(GetParam().path);
  test::TemporaryDirectory scratch;
  const std::filesystem::path directory = scratch.path();
  std::string err() const { return test::readFile(directory / "err"); }
};

TEST_P(AnswersProgram, KeyedAnswersFromStandardInputWriteSilently) {
  test::writeFile(directory / "answers", "# from a pipe\r\nspeed = 2400\r\nport = 2\r\n");
  EXPECT_EQ(test::runIn(directory, "cat answers | " + program + " --answers - >out 2>err"), 0);
  EXPECT_EQ(err(), "");
  EXPECT_EQ(test::readFile(directory / "out"), "");
  EXPECT_EQ(test::readFile(directory / "kv.cnf"), kFile);
}

TEST_P(AnswersProgram, ProblemsAreSaidAndNothingIsWritten) {
  test::writeFile(directory / "answers", "port = 3\nspeed = 2400\nspeed = 300\n");
  EXPECT_EQ(test::runIn(directory, program + " --answers answers >out 2>err"), 1);
  EXPECT_EQ(err(),
            "answers:1: port \"3\" is not one of its screen's choices; 1 or 2 would be right\n"
            "answers:3: speed is given again, first on line 2; each name once would be right\n");
  EXPECT_FALSE(std::filesystem::exists(directory / "kv.cnf"));
}

TEST_P(AnswersProgram, CheckSaysEveryDepartureOrNothing) {
  test::writeFile(directory / "KV.CNF", kFile);
  EXPECT_EQ(test::runIn(directory, program + " --check >out 2>err"), 0);
  EXPECT_EQ(err(), "");
  test::writeFile(directory / "KV.CNF", "\"2\"\n\"atz\"\r\n");
  EXPECT_EQ(test::runIn(directory, program + " --check 2>err"), 1);
  EXPECT_EQ(err(),
            "KV.CNF:1: the line ends in LF alone; CR LF would be right\n"
            "KV.CNF:2: init \"atz\" has small letters, which its screen stores as capitals; "
            "\"ATZ\" would be right\n"
            "KV.CNF:3: the file ends after 2 lines; eleven lines would be right, the next for "
            "speed\n");
}

// The record of a scripted run and of a plain one, read back with --answers in another
// directory, writes the same bytes; a run that ends without writing records nothing.
TEST_P(AnswersProgram, RecordReadBackWritesTheSameBytes) {
  const test::TemporaryDirectory elsewhere;
  test::writeFile(directory / "keys", kKeys);
  test::writeFile(directory / "answers", kAnswers);
  for (const std::string mode : {" <keys >/dev/null", " --plain <answers >/dev/null"}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(test::runIn(directory, program + " --record rec.txt" + mode + " 2>err"), 0);
    EXPECT_EQ(err(), "");
    EXPECT_EQ(test::readFile(directory / "kv.cnf"), kFile);
    const std::string record = (directory / "rec.txt").string();
    EXPECT_EQ(test::runIn(elsewhere.path(), program + " --answers " + test::shellQuote(record)), 0);
    EXPECT_EQ(test::readFile(elsewhere.path() / "kv.cnf"), kFile);
    std::filesystem::remove(directory / "rec.txt");
    std::filesystem::remove(elsewhere.path() / "kv.cnf");
  }
  test::writeFile(directory / "escape", "\x1b");
  EXPECT_EQ(test::runIn(directory, program + " --record rec.txt <escape >/dev/null 2>err"), 0);
  EXPECT_FALSE(std::filesystem::exists(directory / "rec.txt"));
}

// KV.CNF is written; the record is not, which the status and one line say.
TEST_P(AnswersProgram, ARecordThatCannotBeWrittenIsSaid) {
  test::writeFile(directory / "keys", kKeys);
  EXPECT_EQ(test::runIn(directory, program + " --record no/rec.txt <keys >/dev/null 2>err"), 1);
  EXPECT_EQ(err(),
            "kv-setup: no/rec.txt was not written: No such file or directory (KV.CNF was "
            "written)\n");
  EXPECT_EQ(test::readFile(directory / "kv.cnf"), kFile);
}

// Plain mode's answers from a file: the first line refused, or an input that ends before
// KV.CNF is written, ends the run with one line on standard error and status 1; an
// ESCAPE line still ends it with status 0.
TEST_P(AnswersProgram, PlainAnswersFromAFileAreStrict) {
  test::writeFile(directory / "refused", "\n\n3\n2\n");
  EXPECT_EQ(test::runIn(directory, program + " --plain <refused >out 2>err"), 1);
  EXPECT_EQ(err(),
            "kv-setup: line 3: \"3\" does not answer \"Select COM1 or COM2 by pressing 1 or 2:\". "
            "Please answer 1 or 2. KV.CNF was not written.\n");
  EXPECT_TRUE(test::readFile(directory / "out").ends_with("by pressing 1 or 2:\n"));

  test::writeFile(directory / "short", kAnswers.substr(0, kAnswers.size() - 1));
  EXPECT_EQ(test::runIn(directory, program + " --plain <short >out 2>err"), 1);
  EXPECT_TRUE(err().starts_with("kv-setup: line 24: the answers ended before ")) << err();
  EXPECT_FALSE(std::filesystem::exists(directory / "kv.cnf"));

  test::writeFile(directory / "escape", "\n\x1b\n");
  EXPECT_EQ(test::runIn(directory, program + " --plain <escape >out 2>err"), 0);
  EXPECT_EQ(err(), "");
  EXPECT_TRUE(test::readFile(directory / "out").ends_with("Ended without writing KV.CNF.\n"));
}

INSTANTIATE_TEST_SUITE_P(Binaries, AnswersProgram, test::builtPrograms(), test::binaryName);

}  // namespace
}  // namespace kv
