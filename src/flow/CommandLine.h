#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kv {

// What the command line asks for. The screens take no arguments; the options are the
// two that every program on the system answers, and plain mode.
enum class CommandAction { Run, ShowHelp, ShowVersion, UsageError };

struct CommandLine {
  CommandAction action;
  std::string message;  // what to print: the help, the version or the usage error
  int status;           // the exit status when the action is not Run
  bool plain = false;   // run in plain lines, not on the full screen
};

// Reads the arguments after the program's name.
CommandLine parseCommandLine(std::span<const char* const> arguments);

}  // namespace kv
