/*
 * Turns the arguments after the program's name into one CommandLine: the action, the text and exit
 * status for actions that are not a run, and the run's plain mode, record file or file to read.
 * ArgumentReader uses the first argument alone to choose the action, then reads the rest for that
 * action only, moving next_ past each argument it takes. The first problem found becomes a usage
 * error with status 2, and no later argument is read. parseCommandLine handles an empty list
 * itself, so the reader always has a first argument.
 */
#include "flow/CommandLine.h"

#include <optional>

namespace kv {

namespace {

constexpr std::string_view kUsageLines =
    "Usage: kv-setup [--plain] [--record FILE]\n"
    "       kv-setup --answers FILE | --check [FILE] | -h | --help | --version\n";

// One screen: what the program does, its options, keys and statuses; the manual page has
// the rest.
constexpr std::string_view kHelp =
    "Sets up the dial-up program Kestrovane: two pages explain the file, a screen\n"
    "per setting takes its value, a review lets you change any, and RETURN there\n"
    "writes the eleven lines of KV.CNF (as kv.cnf) into the current directory.\n"
    "\n"
    "  --plain          ask in plain lines, for screen readers\n"
    "  --record FILE    once KV.CNF is written, keep its values in FILE as answers\n"
    "  --answers FILE   write KV.CNF from lines \"name = value\" (port, init, speed,\n"
    "                   ...), with no questions; FILE - is standard input\n"
    "  --check [FILE]   say what departs from the format in KV.CNF (or FILE)\n"
    "  -h, --help       show this help and exit;  --version  show the version\n"
    "\n"
    "Keys: RETURN keeps the value shown or goes on; ESCAPE at \"Press RETURN to\n"
    "continue\" or at the review ends, writing nothing; A to K at the review enter\n"
    "a setting again; BACKSPACE erases; Ctrl+C ends, Ctrl+Z stops, Ctrl+L redraws.\n"
    "Standard input not a terminal: every byte is one key (scripted mode).\n"
    "Environment: ESCDELAY (ms an ESCAPE waits, default 80), NO_COLOR, TERM=dumb,\n"
    "KV_SETUP_NO_KEYBOARD_QUERY (never ask the terminal about its keyboard).\n"
    "\n"
    "Exit status: 0 written, ended by ESCAPE or Ctrl+D or the end of scripted keys,\n"
    "or a clean check; 1 not written (its report, bad answers, an answers file\n"
    "refused or cut short), a check's findings, or no usable terminal; 2 a bad\n"
    "command line; 128+n ended by signal n (130 after Ctrl+C). More: man kv-setup\n";

// Every usage error has status 2, and its message ends with the short usage and a pointer to
// --help.
CommandLine usageError(std::string_view problem) {
  std::string message = "kv-setup: ";
  message += problem;
  message += '\n';
  message += kUsageLines;
  message += "Try 'kv-setup --help' for more information.\n";
  return {CommandAction::UsageError, message, 2};
}

std::string quotedArgument(std::string_view argument) {
  std::string quoted = "'";
  quoted += argument;
  quoted += '\'';
  return quoted;
}

// Reads the arguments one by one; the first problem ends the reading.
class ArgumentReader {
 public:
  explicit ArgumentReader(std::span<const char* const> arguments) : arguments_(arguments) {}

  // Help and version must stand alone, and --answers and --check may take a value; any other first
  // argument, --plain included, starts a run.
  CommandLine read() {
    const std::string_view first = arguments_[0];
    if (first == "--help" || first == "-h")
      return alone({CommandAction::ShowHelp, std::string(kUsageLines) + std::string(kHelp), 0});
    if (first == "--version")
      return alone({CommandAction::ShowVersion, "kv-setup " KV_VERSION "\n", 0});
    if (isOption(first, "--answers")) return readAnswers();
    if (isOption(first, "--check")) return readCheck();
    return readRun();
  }

 private:
  // --option, or --option=VALUE.
  static bool isOption(std::string_view argument, std::string_view option) {
    // The "=" test keeps a longer option such as "--checked" from matching "--check".
    return argument == option ||
           (argument.starts_with(option) && argument.substr(option.size()).starts_with('='));
  }

  // The value of the option at next_: after "=", or the next argument when required is
  // true or the next argument is not an option. Moves past both.
  std::optional<std::string> optionValue(bool required) {
    // An "=" anywhere in the argument gives the value, so "--answers=" yields an empty value,
    // which every caller rejects.
    const std::string_view argument = arguments_[next_++];
    const std::size_t equals = argument.find('=');
    if (equals != std::string_view::npos) return std::string(argument.substr(equals + 1));
    if (next_ == arguments_.size()) return std::nullopt;
    const std::string_view value = arguments_[next_];
    // An optional value stops at a following option: "--check --plain" leaves next_ on "--plain"
    // for rest to report, while "--check -" takes "-" as the file.
    if (!required && value.starts_with('-') && value != "-") return std::nullopt;
    ++next_;
    return std::string(value);
  }

  // Reports the second argument, because the accepted one is always the first.
  CommandLine alone(CommandLine command) {
    if (arguments_.size() > 1)
      return usageError("too many arguments: " + quotedArgument(arguments_[1]));
    return command;
  }

  CommandLine rest(CommandLine command) {
    if (next_ < arguments_.size())
      return usageError("too many arguments: " + quotedArgument(arguments_[next_]));
    return command;
  }

  CommandLine readAnswers() {
    const std::optional<std::string> file = optionValue(true);
    if (!file || file->empty())
      return usageError("--answers needs a file name ('-' for standard input)");
    CommandLine command{CommandAction::WriteFromAnswers, {}, 0};
    command.file = *file;
    return rest(command);
  }

  CommandLine readCheck() {
    const std::optional<std::string> file = optionValue(false);
    // Only "--check=" can give an empty value here; with no value at all, file stays empty,
    // meaning no file was named.
    if (file && file->empty()) return usageError("--check= needs a file name");
    CommandLine command{CommandAction::Check, {}, 0};
    command.file = file.value_or("");
    return rest(command);
  }

  CommandLine readRun() {
    CommandLine command{CommandAction::Run, {}, 0};
    bool recorded = false;
    while (next_ < arguments_.size()) {
      const std::string_view argument = arguments_[next_];
      // The !command.plain and !recorded tests send a repeated option to unexpected, so "--plain
      // --plain" is reported as too many arguments.
      if (argument == "--plain" && !command.plain) {
        command.plain = true;
        ++next_;
      } else if (isOption(argument, "--record") && !recorded) {
        const std::optional<std::string> file = optionValue(true);
        // The record needs a real file, so "-" is refused along with an empty name.
        if (!file || file->empty() || *file == "-") return usageError("--record needs a file name");
        command.record = *file;
        recorded = true;
      } else {
        return unexpected(argument);
      }
    }
    return command;
  }

  // An argument the run's options cannot take: a second of the same, an option that
  // goes alone, or none at all.
  CommandLine unexpected(std::string_view argument) {
    // A known option in the wrong place reads as one argument too many; anything else is
    // unrecognised.
    const bool known = argument == "--plain" || isOption(argument, "--record") ||
                       argument == "--help" || argument == "-h" || argument == "--version" ||
                       isOption(argument, "--answers") || isOption(argument, "--check");
    if (known) return usageError("too many arguments: " + quotedArgument(argument));
    return usageError("unrecognised argument: " + quotedArgument(argument));
  }

  std::span<const char* const> arguments_;
  std::size_t next_ = 0;
};

}  // namespace

CommandLine parseCommandLine(std::span<const char* const> arguments) {
  // No arguments means the full-screen run with no record.
  if (arguments.empty()) return {CommandAction::Run, {}, 0};
  return ArgumentReader(arguments).read();
}

}  // namespace kv
