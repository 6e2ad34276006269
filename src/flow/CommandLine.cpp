#include "flow/CommandLine.h"

namespace kv {

namespace {

constexpr std::string_view kUsageLine = "Usage: kv-setup [--plain | --help | --version]\n";

constexpr std::string_view kHelp =
    "\n"
    "Sets up the dial-up communications program Kestrovane: two pages explain the\n"
    "file, one screen per setting takes a value, a review lets you change any of\n"
    "them, and RETURN there writes the eleven-line file KV.CNF (as kv.cnf) into the\n"
    "current directory. Every other way out writes nothing.\n"
    "\n"
    "Keys:\n"
    "  RETURN      keep the value shown, or go on at \"Press RETURN to continue\"\n"
    "  ESCAPE      at \"Press RETURN to continue\" or the review: end, writing nothing\n"
    "  A to K      at the review: enter that setting again\n"
    "  RETURN      at the review: write KV.CNF and end\n"
    "  BACKSPACE   in a field: erase the last character typed\n"
    "  Ctrl+C      end at once, writing nothing; Ctrl+Z suspends\n"
    "  Ctrl+L      draw the whole screen again\n"
    "\n"
    "It needs a terminal of at least 80 columns and 24 rows, except in plain mode,\n"
    "and draws on standard output: with standard input a terminal but standard\n"
    "output not, as in kv-setup >file, it refuses to start.\n"
    "ESCDELAY sets how many milliseconds an ESCAPE waits for the rest of a key\n"
    "(default 80); NO_COLOR, when set and not empty, turns the colours off.\n"
    "KV_SETUP_NO_KEYBOARD_QUERY, set and not empty, turns the keyboard question off.\n"
    "\n"
    "Scripted mode: when standard input is not a terminal (and not in plain mode),\n"
    "every byte of it is one key and the run ends quietly when the input runs out.\n"
    "For example:\n"
    "  printf '\\r\\r2\\r\\r\\r2\\r\\r\\r\\r\\r\\r\\r\\r\\rn\\rn\\rn\\rn\\r'"
    " | kv-setup >/dev/null\n"
    "\n"
    "Plain mode (--plain, and where TERM is dumb): the same questions in plain\n"
    "lines, for screen readers, terminals without cursor control and answers files.\n"
    "Answer each with one line: an empty line is RETURN; at a field, the value (a\n"
    "line of one blank empties it); at a choice, its one key in either case; a line\n"
    "of ESCAPE alone is ESCAPE. A line a question cannot take is refused and the\n"
    "question asked again; the end of the input ends without writing. This answers\n"
    "file writes the same KV.CNF as the example above:\n"
    "  printf '\\n\\n2\\n\\n\\n\\n2\\n\\n\\n\\n\\n\\n\\n\\n\\n\\nn\\n\\nn\\n\\nn\\n\\nn\\n\\n'"
    " >answers\n"
    "  kv-setup --plain <answers >/dev/null\n"
    "\n"
    "Options:\n"
    "  --plain     ask in plain lines, without drawing the screen\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0           KV.CNF written; or ended by ESCAPE, writing nothing; or the\n"
    "              scripted keys or the plain answers ran out\n"
    "  1           KV.CNF could not be written (after the one-line report), or the\n"
    "              terminal cannot be used\n"
    "  2           a bad command line\n"
    "  128+n       ended by signal n, e.g. 130 after Ctrl+C\n";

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
  if (first == "--help")
    return {CommandAction::ShowHelp, std::string(kUsageLine) + std::string(kHelp), 0};
  if (first == "--version") return {CommandAction::ShowVersion, "kv-setup " KV_VERSION "\n", 0};
  return usageError("unrecognised argument: '" + std::string(first) + "'");
}

}  // namespace kv
