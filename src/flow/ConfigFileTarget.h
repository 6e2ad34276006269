#pragma once

#include <filesystem>
#include <string>

#include "flow/Descriptor.h"

namespace kv {

// Where KV.CNF really lives: the directory that holds the file to replace, and the
// file's name in it, once symbolic links are followed. The file need not exist yet.
struct ConfigFileTarget {
  Descriptor directory;
  std::string name;
};

// Finds KV.CNF in directory: "kv.cnf", else a name that differs from it only in case
// (so a "KV.CNF" is replaced, never joined by a second file), else "kv.cnf" to create.
// Throws FileWriteError at the open step.
ConfigFileTarget locateConfigFile(const std::filesystem::path& directory);

}  // namespace kv
