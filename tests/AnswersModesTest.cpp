/*
 * Exercises the answers, check and record modes through their functions, each test with a fresh
 * temporary directory and its standard error captured in a string stream. A file named by its path
 * is paired with descriptor -1. The name "-" instead reads the descriptor an InputPipe supplies,
 * and reports label it <stdin>. The tests fix the exact messages and exit statuses, and check that
 * problems leave any existing KV.CNF untouched.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "answers/AnswersModes.h"
#include "support/ConfigFileWrites.h"
#include "support/TemporaryDirectory.h"

namespace kv {
namespace {

// Standard input for a mode: a pipe that holds text and then ends.
class InputPipe {
 public:
  // The text goes in one write before anything reads, so it must fit the pipe's buffer; closing
  // the write end then lets the reader meet end of file after the text.
  explicit InputPipe(const std::string& text) {
    if (::pipe(ends_) != 0) return;
    const ssize_t written = ::write(ends_[1], text.data(), text.size());
    EXPECT_EQ(written, static_cast<ssize_t>(text.size()));
    ::close(ends_[1]);
  }
  ~InputPipe() { ::close(ends_[0]); }
  // Not copyable, so the read end has a single owner that closes it once.
  InputPipe(const InputPipe&) = delete;
  InputPipe& operator=(const InputPipe&) = delete;

  // The read end, which a mode takes as its standard input.
  int get() const { return ends_[0]; }

 private:
  // Stays -1 unless pipe succeeds.
  int ends_[2] = {-1, -1};
};

class AnswersMode : public testing::Test {
 protected:
  // Runs --answers with text as the file "answers" in the directory; the status.
  int answer(const std::string& text) {
    // Descriptor -1 goes with a named file, which the mode opens itself.
    test::writeFile(directory / "answers", text);
    return writeFromAnswers((directory / "answers").string(), -1, directory, errors);
  }
  std::string file() const { return test::readFile(directory / "kv.cnf"); }
  bool written() const { return std::filesystem::exists(directory / "kv.cnf"); }

  // Declared before directory so that it exists when directory is initialised from it.
  test::TemporaryDirectory scratch;
  const std::filesystem::path directory = scratch.path();
  // Collects every line the calls report, in order, across one test.
  std::ostringstream errors;
};

TEST_F(AnswersMode, SuccessIsSilent) {
  EXPECT_EQ(answer("port = 2\nspeed = 2400\n"), 0);
  EXPECT_EQ(errors.str(), "");
  // Entries not named keep their distributed values; each value is quoted and each line ends in CR
  // LF.
  EXPECT_EQ(file(),
            "\"2\"\r\n\"ATZ\"\r\n\"2400\"\r\n\"ATDT\"\r\n\"9999\"\r\n\"45\"\r\n\"10\"\r\n"
            "\" \"\r\n\" \"\r\n\" \"\r\n\" \"\r\n");
}

// Every problem is told, then nothing is written: an existing KV.CNF stays as it was.
TEST_F(AnswersMode, ProblemsAreAllToldAndNothingIsWritten) {
  test::writeFile(directory / "kv.cnf", "old");
  // Three findings, one only a warning, yet the two problems give status 1 and leave the old file.
  EXPECT_EQ(answer("port = 3\nwait = 99\nspeed = 1\n"), 1);
  const std::string label = (directory / "answers").string();
  EXPECT_EQ(errors.str(),
            label + ":1: port \"3\" is not one of its screen's choices; 1 or 2 would be right\n" +
                label +
                ":2: wait \"99\" is outside the range its screen states, but is written all the "
                "same; a number from 30 to 60 would be right\n" +
                label +
                ":3: speed \"1\" is not one of its screen's choices; 300, 1200 or 2400 would be "
                "right\n");
  EXPECT_EQ(file(), "old");
}

TEST_F(AnswersMode, WarningsAreToldAndTheFileWritten) {
  // A warning alone still gives status 0 and writes its value.
  EXPECT_EQ(answer("wait = 99\n"), 0);
  EXPECT_NE(errors.str().find(":1: wait \"99\""), std::string::npos) << errors.str();
  EXPECT_NE(file().find("\"99\"\r\n"), std::string::npos);
}

// The writer's failure is its own one-line report, as on the screen.
TEST_F(AnswersMode, AFailedWriteIsTheReportsLine) {
  test::writeFile(directory / "kv.cnf", "old");
  ::chmod((directory / "kv.cnf").c_str(), 0444);
  EXPECT_EQ(answer("port = 2\n"), 1);
  EXPECT_EQ(errors.str(), "Path/File access error in module KV-SETUP at address 1A2F:0041\n");
  EXPECT_EQ(file(), "old");
}

TEST_F(AnswersMode, StandardInputIsNamedDash) {
  const InputPipe input("port = 2\nport = 1\n");
  // The dash reads the pipe, and the findings are labelled <stdin>.
  EXPECT_EQ(writeFromAnswers("-", input.get(), directory, errors), 1);
  EXPECT_EQ(errors.str(),
            "<stdin>:2: port is given again, first on line 1; each name once would be right\n");
  EXPECT_FALSE(written());
}

TEST_F(AnswersMode, AFileThatCannotBeReadIsSaidOnce) {
  const std::string missing = (directory / "missing").string();
  EXPECT_EQ(writeFromAnswers(missing, -1, directory, errors), 1);
  // One line: the program name, the path and the system's error text.
  EXPECT_EQ(errors.str(), "kv-setup: " + missing + ": No such file or directory\n");
  // Far longer than any answers file: not read to its end.
  const std::string huge = (directory / "huge").string();
  // The file holds only comment characters, so its size alone gets it refused.
  test::writeFile(huge, std::string(65537, '#'));
  std::ostringstream tooLong;
  EXPECT_EQ(writeFromAnswers(huge, -1, directory, tooLong), 1);
  EXPECT_EQ(tooLong.str(), "kv-setup: " + huge + ": File too large\n");
  EXPECT_FALSE(written());
}

// Without a name, --check reads the KV.CNF of the directory, in any case.
TEST_F(AnswersMode, CheckFindsKvCnfInAnyCase) {
  test::writeFile(directory / "KV.CNF", test::kDistributedFile);
  // An empty name finds the upper-case KV.CNF; the distributed file gives status 0 and no output.
  EXPECT_EQ(checkConfig("", -1, directory, errors), 0);
  EXPECT_EQ(errors.str(), "");
  test::writeFile(directory / "KV.CNF", "\"3\"\r\n");
  EXPECT_EQ(checkConfig("", -1, directory, errors), 1);
  EXPECT_TRUE(errors.str().starts_with((directory / "KV.CNF").string() + ":1: port \"3\""))
      << errors.str();
}

TEST_F(AnswersMode, CheckOfANamedFileOrStandardInput) {
  test::writeFile(directory / "other", test::kDistributedFile);
  EXPECT_EQ(checkConfig((directory / "other").string(), -1, directory, errors), 0);
  const InputPipe input("\"1\"\n");
  EXPECT_EQ(checkConfig("-", input.get(), directory, errors), 1);
  // For check, a line ending in LF alone is a finding.
  EXPECT_TRUE(errors.str().starts_with("<stdin>:1: the line ends in LF alone")) << errors.str();
  std::ostringstream none;
  std::filesystem::remove(directory / "other");
  // With no KV.CNF in any case, the report names the lower-case path.
  EXPECT_EQ(checkConfig("", -1, directory, none), 1);
  EXPECT_EQ(none.str(),
            "kv-setup: " + (directory / "kv.cnf").string() + ": No such file or directory\n");
}

TEST_F(AnswersMode, RecordIsWrittenOrSaysWhyNot) {
  EXPECT_EQ(recordRun(test::distributedValues(), directory / "record", directory, errors), 0);
  EXPECT_EQ(errors.str(), "");
  const std::string distributed =
      "port = 1\ninit = ATZ\nspeed = 1200\ndial = ATDT\nphone = 9999\nwait = 45\n"
      "pages = 10\nupload1 =\ndownload1 =\nupload2 =\ndownload2 =\n";
  // Only the end is compared, since the record opens with a comment line.
  EXPECT_TRUE(test::readFile(directory / "record").ends_with(distributed));
  const std::filesystem::path nowhere = directory / "no" / "record";
  EXPECT_EQ(recordRun(test::distributedValues(), nowhere, directory, errors), 1);
  // A failed record gives status 1, and the line says that KV.CNF itself was written.
  EXPECT_EQ(errors.str(), "kv-setup: " + nowhere.string() +
                              " was not written: No such file or directory (KV.CNF was written)\n");
}

// A record named after KV.CNF, in any case, would write over the file just written.
TEST_F(AnswersMode, RecordNeverTakesKvCnfsPlace) {
  test::writeFile(directory / "KV.CNF", test::kDistributedFile);
  // A symlink to KV.CNF counts as KV.CNF too.
  std::filesystem::create_symlink("KV.CNF", directory / "link");
  for (const std::filesystem::path& record : {directory / "KV.CNF", directory / "link"}) {
    std::ostringstream said;
    EXPECT_EQ(recordRun(test::distributedValues(), record, directory, said), 1);
    EXPECT_EQ(said.str(), "kv-setup: " + record.string() +
                              " was not written: it is KV.CNF itself (KV.CNF was written)\n");
  }
  // Neither refused record touched the file.
  EXPECT_EQ(test::readFile(directory / "KV.CNF"), test::kDistributedFile);
}

}  // namespace
}  // namespace kv
