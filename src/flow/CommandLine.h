#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kv {

// What the command line asks for. The screens take no arguments; the options are the
// two that every program on the system answers, plain mode and the record of a run, and
// the two runs without a screen: KV.CNF from an answers file, and the check of a KV.CNF.
enum class CommandAction { Run, WriteFromAnswers, Check, ShowHelp, ShowVersion, UsageError };

struct CommandLine {
  CommandAction action;
  std::string message;   // what to print: the help, the version or the usage error
  int status;            // the exit status when the action is not a run
  bool plain = false;    // run in plain lines, not on the full screen
  std::string record{};  // Run: where to record the values once KV.CNF is written, if asked
  std::string file{};    // the answers file ("-": standard input); the file to check, if named
};

// Reads the arguments after the program's name.
CommandLine parseCommandLine(std::span<const char* const> arguments);

}  // namespace kv
