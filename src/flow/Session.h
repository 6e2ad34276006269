#pragma once

#include <filesystem>
#include <optional>

#include "console/Console.h"
#include "console/Terminal.h"
#include "flow/ConfigValues.h"
#include "flow/writer/FileWriteError.h"

namespace kv {

// Everything one run works on: the screen model, the device, the record of values
// and the directory that receives KV.CNF. Tests build as many side by side as they like.
struct Session {
  Session(Terminal& device, std::filesystem::path target)
      : terminal(device), directory(std::move(target)) {}

  Console console;
  Terminal& terminal;
  ConfigValues values;
  std::filesystem::path directory;
  // Set once KV.CNF is written, for the way the run ends to say so and for its record.
  bool written = false;
  // Set when KV.CNF was written but could not be confirmed on disk, for main to tell.
  std::optional<UnconfirmedWrite> unconfirmedWrite;
};

}  // namespace kv
