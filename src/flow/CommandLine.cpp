#include "flow/CommandLine.h"

namespace kv {

namespace {

constexpr std::string_view kUsageLine = "Usage: kv-setup [--plain | -h | --help | --version]\n";

// One screen: what the program does, its options, keys and statuses; the manual page has
// the rest.
constexpr std::string_view kHelp =
    "Sets up the dial-up program Kestrovane: two pages explain the file, a screen\n"
    "per setting takes its value, a review lets you change any, and RETURN there\n"
    "writes the eleven lines of KV.CNF (as kv.cnf) into the current directory.\n"
    "\n"
    "  --plain      ask in plain lines, for screen readers and answers files\n"
    "  -h, --help   show this help and exit;   --version   show the version and exit\n"
    "\n"
    "Keys: RETURN keeps the value shown or goes on; ESCAPE at \"Press RETURN to\n"
    "continue\" or at the review ends, writing nothing; A to K at the review enter\n"
    "a setting again; BACKSPACE erases; Ctrl+C ends, Ctrl+Z stops, Ctrl+L redraws.\n"
    "Standard input not a terminal: every byte is one key (scripted mode).\n"
    "Environment: ESCDELAY (ms an ESCAPE waits, default 80), NO_COLOR, TERM=dumb.\n"
    "\n"
    "Exit status: 0 KV.CNF written, or ended by ESCAPE, or the keys or answers ran\n"
    "out; 1 KV.CNF not written (after its one-line report), or no usable terminal;\n"
    "2 a bad command line; 128+n ended by signal n (130 after Ctrl+C).\n"
    "More, with examples of scripted and plain runs: man kv-setup\n";

CommandLine usageError(std::string_view problem) {
  std::string message = "kv-setup: ";
  message += problem;
  message += '\n';
  message += kUsageLine;
  message += "Try 'kv-setup --help' for more information.\n";
  return {CommandAction::UsageError, message, 2};
}

}  // namespace

CommandLine parseCommandLine(std::span<const char* const> arguments) {
  if (arguments.empty()) return {CommandAction::Run, {}, 0};
  const std::string_view first = arguments[0];
  if (arguments.size() > 1)
    return usageError("too many arguments: '" + std::string(arguments[1]) + "'");
  if (first == "--plain") return {CommandAction::Run, {}, 0, true};
  if (first == "--help" || first == "-h")
    return {CommandAction::ShowHelp, std::string(kUsageLine) + std::string(kHelp), 0};
  if (first == "--version") return {CommandAction::ShowVersion, "kv-setup " KV_VERSION "\n", 0};
  return usageError("unrecognised argument: '" + std::string(first) + "'");
}

}  // namespace kv
