// The built programs with files for input and output, as a script would run them:
// plain mode, and scripted keys under ssh without a terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "flow/Driver.h"
#include "plain/PlainTerminal.h"
#include "support/BuiltPrograms.h"
#include "support/ScriptedLines.h"
#include "support/TemporaryDirectory.h"
#include "support/TmuxSession.h"

namespace kv {
namespace {

// The README's scripted example, and the answers file that stands for it.
const std::string kKeys = "\r\r2\r\r\r2\r\r\r\r\r\r\r\r\rn\rn\rn\rn\r";
const std::string kAnswers = "\n\n2\n\n\n\n2\n\n\n\n\n\n\n\n\n\nn\n\nn\n\nn\n\nn\n\n";

// What plain mode says in-process for the same answers, naming directory as the one
// written to.
std::string saidInProcess(const std::string& answers, const std::filesystem::path& directory) {
  const test::TemporaryDirectory scratch;
  test::ScriptedLines device(answers);
  PlainTerminal terminal(device);
  Session session(terminal, scratch.path());
  const ExitReason reason = runProgram(session);
  terminal.finish(session.console, reason, session.written, directory.string());
  return device.output;
}

class PlainProgram : public testing::TestWithParam<test::Binary> {
 protected:
  const std::string program = test::shellQuote(GetParam().path);
};

// kv-setup --plain <answers writes, byte for byte, the KV.CNF that the keys write on
// the full screen, and says the lines the in-process run says, without a control byte.
TEST_P(PlainProgram, AnswersFileWritesWhatTheKeysWrite) {
  const test::TemporaryDirectory plain;
  const test::TemporaryDirectory keys;
  test::writeFile(plain.path() / "answers", kAnswers);
  test::writeFile(keys.path() / "keys", kKeys);
  ASSERT_EQ(test::runIn(plain.path(), program + " --plain <answers >out 2>err"), 0);
  ASSERT_EQ(test::runIn(keys.path(), program + " <keys >/dev/null 2>err"), 0);

  const std::string written = test::readFile(plain.path() / "kv.cnf");
  EXPECT_EQ(written, test::readFile(keys.path() / "kv.cnf"));
  EXPECT_EQ(written.size(), 68u);
  const std::string out = test::readFile(plain.path() / "out");
  EXPECT_TRUE(test::isPlainText(out));
  EXPECT_EQ(out, saidInProcess(kAnswers, std::filesystem::canonical(plain.path())));
  EXPECT_EQ(test::readFile(plain.path() / "err"), "");
}

// A script that pipes keys both ways with TERM=dumb keeps the scripted mode.
TEST_P(PlainProgram, DumbTermWithoutATerminalKeepsTheScriptedMode) {
  const test::TemporaryDirectory keys;
  test::writeFile(keys.path() / "keys", kKeys);
  ASSERT_EQ(test::runIn(keys.path(), "TERM=dumb " + program + " <keys >out 2>err"), 0);
  EXPECT_EQ(test::readFile(keys.path() / "kv.cnf").size(), 68u);
  EXPECT_TRUE(test::readFile(keys.path() / "out").starts_with("\x1b["));
}

// The environment as ssh leaves it for a command run without a terminal, and with one.
constexpr std::string_view kSshWithoutTerminal =
    "env -u SSH_TTY SSH_CONNECTION='192.0.2.7 50022 192.0.2.1 22' ";
constexpr std::string_view kSshWithTerminal =
    "env SSH_TTY=/dev/pts/3 SSH_CONNECTION='192.0.2.7 50022 192.0.2.1 22' ";
constexpr std::string_view kNoSsh = "env -u SSH_TTY -u SSH_CONNECTION ";

// A run under ssh without a terminal says once, on standard error, how to run it there;
// the screen's bytes, the status and KV.CNF are those of any scripted run. Elsewhere, and
// in plain mode, nothing is said.
TEST_P(PlainProgram, SshWithoutATerminalGetsOneHintAndTheSameRun) {
  const test::TemporaryDirectory hinted;
  const test::TemporaryDirectory plain;
  test::writeFile(hinted.path() / "keys", kKeys);
  test::writeFile(plain.path() / "keys", kKeys);
  ASSERT_EQ(
      test::runIn(hinted.path(), std::string(kSshWithoutTerminal) + program + " <keys >out 2>err"),
      0);
  ASSERT_EQ(test::runIn(plain.path(), std::string(kNoSsh) + program + " <keys >out 2>err"), 0);

  const std::string hint = test::readFile(hinted.path() / "err");
  EXPECT_TRUE(hint.starts_with("kv-setup: ")) << hint;
  EXPECT_EQ(hint.find('\n'), hint.size() - 1) << "one line";
  EXPECT_NE(hint.find("ssh -t"), std::string::npos) << hint;
  EXPECT_NE(hint.find("--plain"), std::string::npos) << hint;
  EXPECT_EQ(test::readFile(plain.path() / "err"), "");
  EXPECT_EQ(test::readFile(hinted.path() / "out"), test::readFile(plain.path() / "out"));
  EXPECT_EQ(test::readFile(hinted.path() / "kv.cnf"), test::readFile(plain.path() / "kv.cnf"));
  EXPECT_EQ(test::readFile(plain.path() / "kv.cnf").size(), 68u);
}

TEST_P(PlainProgram, NoHintWithATerminalOverSshOrInPlainMode) {
  const test::TemporaryDirectory directory;
  test::writeFile(directory.path() / "keys", kKeys);
  test::writeFile(directory.path() / "answers", kAnswers);
  EXPECT_EQ(
      test::runIn(directory.path(), std::string(kSshWithTerminal) + program + " <keys >out 2>err"),
      0);
  EXPECT_EQ(test::readFile(directory.path() / "err"), "");
  EXPECT_EQ(test::runIn(directory.path(), std::string(kSshWithoutTerminal) + program +
                                              " --plain <answers >out 2>err"),
            0);
  EXPECT_EQ(test::readFile(directory.path() / "err"), "");
}

INSTANTIATE_TEST_SUITE_P(Binaries, PlainProgram, test::builtPrograms(), test::binaryName);

}  // namespace
}  // namespace kv
