/*
 * Checks three things. First, how parseCommandLine turns argument lists into an action, an exit
 * status, a message, the plain flag, a record file and an answers or check file. Second, that the
 * help text names everything a user needs and fits an 80x24 screen. Third, that the examples in
 * docs/kv-setup.1 write the file the page promises. The examples are read from the manual source
 * at test time, so the page and the program must agree. They are run through the scripted
 * terminal, the plain terminal and writeFromAnswers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "answers/AnswersModes.h"
#include "flow/CommandLine.h"
#include "flow/Driver.h"
#include "plain/PlainTerminal.h"
#include "support/DocumentExamples.h"
#include "support/ScriptedLines.h"
#include "support/ScriptedTerminal.h"
#include "support/TemporaryDirectory.h"

namespace kv {
namespace {

// begins is a prefix the message must start with, so an empty prefix accepts any message. plain,
// record and file default to off and empty, which is what most rows expect.
struct CommandCase {
  std::vector<const char*> arguments;
  CommandAction action;
  int status;
  std::string_view begins;
  bool plain = false;
  std::string record = {};
  std::string file = {};
};

// The two usage lines; help messages from --help and -h must begin with them.
constexpr std::string_view kUsage =
    "Usage: kv-setup [--plain] [--record FILE]\n"
    "       kv-setup --answers FILE | --check [FILE] | -h | --help | --version\n";

TEST(CommandLine, HelpVersionARunOrAUsageError) {
  using enum CommandAction;
  // The rows show several rules. The word after --record or --answers is taken as the file name
  // even when it looks like an option ("--plain", "-plain"). "-" is refused for --record but
  // accepted for --answers and --check. --answers and --check must stand alone, and a usage error
  // quotes the first argument that does not fit.
  const CommandCase cases[] = {
      {{}, Run, 0, ""},
      {{"--plain"}, Run, 0, "", true},
      {{"--help"}, ShowHelp, 0, kUsage},
      {{"-h"}, ShowHelp, 0, kUsage},
      {{"--version"}, ShowVersion, 0, "kv-setup " KV_VERSION "\n"},
      {{"-help"}, UsageError, 2, "kv-setup: unrecognised argument: '-help'\nUsage:"},
      {{"KV.CNF"}, UsageError, 2, "kv-setup: unrecognised argument: 'KV.CNF'\n"},
      {{""}, UsageError, 2, "kv-setup: unrecognised argument: ''\n"},
      {{"--plain", "--plain"}, UsageError, 2, "kv-setup: too many arguments"},
      {{"--help", "--version"}, UsageError, 2, "kv-setup: too many arguments: '--version'\n"},
      // The record of a run, in plain mode or not.
      {{"--record", "rec"}, Run, 0, "", false, "rec"},
      {{"--record=my answers", "--plain"}, Run, 0, "", true, "my answers"},
      {{"--plain", "--record", "-plain"}, Run, 0, "", true, "-plain"},
      {{"--record"}, UsageError, 2, "kv-setup: --record needs a file name\n"},
      {{"--record", "-"}, UsageError, 2, "kv-setup: --record needs a file name\n"},
      {{"--record="}, UsageError, 2, "kv-setup: --record needs a file name\n"},
      {{"--record", "a", "--record", "b"},
       UsageError,
       2,
       "kv-setup: too many arguments: '--record'"},
      // The runs without a screen go alone.
      {{"--answers", "a.txt"}, WriteFromAnswers, 0, "", false, "", "a.txt"},
      {{"--answers=-"}, WriteFromAnswers, 0, "", false, "", "-"},
      {{"--answers", "--plain"}, WriteFromAnswers, 0, "", false, "", "--plain"},
      {{"--answers"}, UsageError, 2, "kv-setup: --answers needs a file name"},
      {{"--answers", "a", "--plain"}, UsageError, 2, "kv-setup: too many arguments: '--plain'\n"},
      {{"--plain", "--answers", "a"}, UsageError, 2, "kv-setup: too many arguments: '--answers'\n"},
      {{"--check"}, Check, 0, ""},
      {{"--check", "KV.CNF"}, Check, 0, "", false, "", "KV.CNF"},
      {{"--check", "-"}, Check, 0, "", false, "", "-"},
      {{"--check", "--plain"}, UsageError, 2, "kv-setup: too many arguments: '--plain'\n"},
      {{"--check", "a", "b"}, UsageError, 2, "kv-setup: too many arguments: 'b'\n"},
      {{"--record", "r", "--check"}, UsageError, 2, "kv-setup: too many arguments: '--check'\n"},
  };
  for (const CommandCase& command : cases) {
    const CommandLine parsed = parseCommandLine(command.arguments);
    std::string arguments;
    // Joining the arguments into the trace identifies the failing row; an empty argument shows
    // only as an extra space.
    for (const char* argument : command.arguments) (arguments += argument) += ' ';
    SCOPED_TRACE(arguments);
    EXPECT_EQ(parsed.action, command.action);
    EXPECT_EQ(parsed.status, command.status);
    // substr(0, n) never throws for position 0. A message shorter than the prefix comes back whole
    // and simply fails to match.
    EXPECT_EQ(parsed.message.substr(0, command.begins.size()), command.begins);
    EXPECT_EQ(parsed.plain, command.plain);
    EXPECT_EQ(parsed.record, command.record);
    EXPECT_EQ(parsed.file, command.file);
  }
}

// The message parseCommandLine produces for the lone option given.
std::string helpFor(const char* option) {
  return parseCommandLine(std::vector<const char*>{option}).message;
}

// The help names every key a user needs, the file it writes, the modes, the statuses and
// where to read more, on one 80x24 screen; -h is the same help.
TEST(CommandLine, HelpFitsOneScreenAndSaysWhatTheProgramNeeds) {
  const std::string help = helpFor("--help");
  for (const char* needed : {"RETURN",
                             "ESCAPE",
                             "A to K",
                             "BACKSPACE",
                             "Ctrl+C",
                             "Ctrl+Z",
                             "KV.CNF",
                             "current directory",
                             "scripted mode",
                             "--plain",
                             "TERM=dumb",
                             "ESCDELAY",
                             "NO_COLOR",
                             "-h, --help",
                             "--version",
                             "--record FILE",
                             "--answers FILE",
                             "--check [FILE]",
                             "name = value",
                             "Exit status",
                             "128+n",
                             "man kv-setup",
                             "KV_SETUP_NO_KEYBOARD_QUERY"})
    EXPECT_NE(help.find(needed), std::string::npos) << needed;
  // Lines are counted by their line feeds. Each line, without its feed, must be at most 79
  // characters long.
  std::size_t lines = 0;
  std::size_t start = 0;
  for (std::size_t end = help.find('\n'); end != std::string::npos;
       start = end + 1, end = help.find('\n', start), ++lines)
    EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
  EXPECT_LE(lines, 24u);
  // start reaches the end of the text only when the last character is a line feed; any trailing
  // text without one leaves start short.
  EXPECT_EQ(start, help.size()) << "the last line ends with a line feed";
  EXPECT_EQ(helpFor("-h"), help);
}

// The documents' examples: the bytes of each printf example, its "\\r" and "\\n" made
// control bytes. The manual page writes a backslash as \(rs.
std::vector<std::string> printfExamples(const std::string& document) {
  // The manual source writes a backslash as \(rs, so each one is turned back into a plain
  // backslash before the shell text is scanned.
  std::string text = test::readFile(std::filesystem::path(KV_SOURCE_DIR) / document);
  for (std::size_t at = text.find("\\(rs"); at != std::string::npos; at = text.find("\\(rs", at))
    text.replace(at, 4, "\\");
  std::vector<std::string> examples;
  // Each example begins after the 8 characters of "printf '" and ends at the next single quote. A
  // backslash followed by r becomes CR, and a backslash followed by anything else becomes LF. For
  // example, the script 2\r\n yields '2', CR, LF.
  for (std::size_t start = text.find("printf '"); start != std::string::npos;
       start = text.find("printf '", start + 1)) {
    const std::size_t end = text.find('\'', start + 8);
    const std::string script = text.substr(start + 8, end - start - 8);
    std::string bytes;
    for (std::size_t at = 0; at < script.size(); ++at) {
      const bool escaped = script[at] == '\\';
      bytes += !escaped ? script[at] : script[at + 1] == 'r' ? '\r' : '\n';
      if (escaped) ++at;
    }
    examples.push_back(bytes);
  }
  return examples;
}

// The eleven lines both examples should write, each value in double quotes and ending in CR LF;
// the last four values are a single blank.
const std::string kExampleFile =
    "\"2\"\r\n\"ATZ\"\r\n\"2400\"\r\n\"ATDT\"\r\n\"9999\"\r\n\"45\"\r\n\"10\"\r\n"
    "\" \"\r\n\" \"\r\n\" \"\r\n\" \"\r\n";

// The manual page's example of the scripted mode and its answers file for plain mode do
// what the page says: both write the same file.
TEST(CommandLine, ManualPagesExamplesWriteTheFile) {
  // Exactly two examples are expected: the first holds keystrokes for the full-screen scripted
  // mode, the second the answer lines for plain mode.
  const std::vector<std::string> examples = printfExamples("docs/kv-setup.1");
  ASSERT_EQ(examples.size(), 2u);
  {
    test::ScriptedTerminal terminal;
    terminal.typeEach(examples[0]);
    const test::TemporaryDirectory directory;
    Session session(terminal, directory.path());
    // A run that ends normally reports Restored, and kv.cnf appears in the temporary directory it
    // was given.
    EXPECT_EQ(runProgram(session), ExitReason::Restored);
    EXPECT_EQ(test::readFile(directory.path() / "kv.cnf"), kExampleFile);
  }
  test::ScriptedLines answers(examples[1]);
  PlainTerminal terminal(answers);
  const test::TemporaryDirectory directory;
  Session session(terminal, directory.path());
  EXPECT_EQ(runProgram(session), ExitReason::Restored);
  EXPECT_EQ(test::readFile(directory.path() / "kv.cnf"), kExampleFile);
  // Every answer line of the example was consumed, so the example holds no extra input.
  EXPECT_FALSE(answers.inputLeft());
}

// The manual page's keyed answers file writes the file of its other examples.
TEST(CommandLine, ManualPagesAnswersFileWritesTheFile) {
  const test::TemporaryDirectory directory;
  // hereDocument pulls the keyed answers file out of the manual source, so the test uses exactly
  // the text the page shows.
  test::writeFile(directory.path() / "answers",
                  test::hereDocument(test::readFile(KV_SOURCE_DIR "/docs/kv-setup.1")));
  std::ostringstream errors;
  // Status 0 with nothing written to errors means every key in the example was accepted.
  EXPECT_EQ(writeFromAnswers((directory.path() / "answers").string(), -1, directory.path(), errors),
            0);
  EXPECT_EQ(errors.str(), "");
  EXPECT_EQ(test::readFile(directory.path() / "kv.cnf"), kExampleFile);
}

}  // namespace
}  // namespace kv
