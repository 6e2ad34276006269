#include <gtest/gtest.h>

#include <vector>

#include "flow/CommandLine.h"
#include "flow/Driver.h"
#include "plain/PlainTerminal.h"
#include "support/ScriptedLines.h"
#include "support/ScriptedTerminal.h"
#include "support/TemporaryDirectory.h"

namespace kv {
namespace {

struct CommandCase {
  std::vector<const char*> arguments;
  CommandAction action;
  int status;
  std::string_view begins;
  bool plain = false;
};

TEST(CommandLine, HelpVersionOrAUsageError) {
  const CommandCase cases[] = {
      {{}, CommandAction::Run, 0, ""},
      {{"--plain"}, CommandAction::Run, 0, "", true},
      {{"--help"}, CommandAction::ShowHelp, 0, "Usage: kv-setup [--plain | --help | --version]\n"},
      {{"--version"}, CommandAction::ShowVersion, 0, "kv-setup " KV_VERSION "\n"},
      {{"-h"}, CommandAction::UsageError, 2, "kv-setup: unrecognised argument: '-h'\nUsage:"},
      {{"KV.CNF"}, CommandAction::UsageError, 2, "kv-setup: unrecognised argument: 'KV.CNF'\n"},
      {{""}, CommandAction::UsageError, 2, "kv-setup: unrecognised argument: ''\n"},
      {{"--plain", "--plain"}, CommandAction::UsageError, 2, "kv-setup: too many arguments"},
      {{"--help", "--version"},
       CommandAction::UsageError,
       2,
       "kv-setup: too many arguments: '--version'\n"},
  };
  for (const CommandCase& command : cases) {
    const CommandLine parsed = parseCommandLine(command.arguments);
    SCOPED_TRACE(command.arguments.empty() ? "none" : command.arguments[0]);
    EXPECT_EQ(parsed.action, command.action);
    EXPECT_EQ(parsed.status, command.status);
    EXPECT_EQ(parsed.message.substr(0, command.begins.size()), command.begins);
    EXPECT_EQ(parsed.plain, command.plain);
  }
}

// The help names every key a user needs, the file it writes and the scripted mode;
// every line fits an 80-column terminal.
TEST(CommandLine, HelpSaysWhatTheProgramNeeds) {
  const std::string help = parseCommandLine(std::vector<const char*>{"--help"}).message;
  for (const char* needed :
       {"RETURN", "ESCAPE", "A to K", "BACKSPACE", "Ctrl+C", "Ctrl+Z", "KV.CNF",
        "current directory", "Scripted mode", "Plain mode", "--plain", "TERM is dumb", "ESCDELAY",
        "NO_COLOR", "--version", "Exit status", "128+n"})
    EXPECT_NE(help.find(needed), std::string::npos) << needed;
  std::size_t start = 0;
  for (std::size_t end = help.find('\n'); end != std::string::npos;
       start = end + 1, end = help.find('\n', start))
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
}

// The bytes of the help's nth printf example, its "\\r" and "\\n" made control bytes.
std::string printfExample(int nth) {
  const std::string help = parseCommandLine(std::vector<const char*>{"--help"}).message;
  std::size_t start = std::string::npos;
  for (int i = 0; i <= nth; ++i) start = help.find("printf '", start + 1);
  if (start == std::string::npos) return {};
  const std::size_t end = help.find('\'', start + 8);
  const std::string script = help.substr(start + 8, end - start - 8);
  std::string bytes;
  for (std::size_t at = 0; at < script.size(); ++at) {
    const bool escaped = script[at] == '\\';
    bytes += !escaped ? script[at] : script[at + 1] == 'r' ? '\r' : '\n';
    if (escaped) ++at;
  }
  return bytes;
}

const std::string kExampleFile =
    "\"2\"\r\n\"ATZ\"\r\n\"2400\"\r\n\"ATDT\"\r\n\"9999\"\r\n\"45\"\r\n\"10\"\r\n"
    "\" \"\r\n\" \"\r\n\" \"\r\n\" \"\r\n";

// The help's example of the scripted mode does what the help says it does.
TEST(CommandLine, HelpsScriptedExampleWritesTheFile) {
  test::ScriptedTerminal terminal;
  terminal.typeEach(printfExample(0));
  const test::TemporaryDirectory directory;
  Session session(terminal, directory.path());
  EXPECT_EQ(runProgram(session), ExitReason::Restored);
  EXPECT_EQ(test::readFile(directory.path() / "kv.cnf"), kExampleFile);
}

// And its answers file for plain mode writes the same file.
TEST(CommandLine, HelpsAnswersFileWritesTheSameFile) {
  test::ScriptedLines answers(printfExample(1));
  PlainTerminal terminal(answers);
  const test::TemporaryDirectory directory;
  Session session(terminal, directory.path());
  EXPECT_EQ(runProgram(session), ExitReason::Restored);
  EXPECT_EQ(test::readFile(directory.path() / "kv.cnf"), kExampleFile);
  EXPECT_FALSE(answers.inputLeft());
}

}  // namespace
}  // namespace kv
