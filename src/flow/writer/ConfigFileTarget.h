#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "posix/Descriptor.h"

namespace kv {

// Where KV.CNF really lives once the links to it are followed: the directory that holds
// the file (opened for lookups only, so one the user may search but not read will do),
// the file's name in it, and what stood under that name when it was examined.
struct ConfigFileTarget {
  Descriptor directory;
  struct stat directoryInfo {};
  std::string name;
  std::optional<struct stat> examined;  // nothing when no file has the name yet
};

// Finds KV.CNF in directory: "kv.cnf", else a name that differs from it only in case
// (so a "KV.CNF" is replaced, never joined by a second file), else "kv.cnf" to create.
// Every link on the way, the one named KV.CNF and any in the paths that links hold, is
// followed only where the kernel's protection of sticky, world-writable directories
// would let a plain open follow it. Throws FileWriteError at the open step. A name that
// is not empty is looked for in its own case instead.
ConfigFileTarget locateConfigFile(const std::filesystem::path& directory,
                                  const std::string& name = {});

// The name KV.CNF goes by in directory, as locateConfigFile finds it; nothing when no
// file has one of its names. Throws FileWriteError at the open step.
std::optional<std::string> existingConfigName(const std::filesystem::path& directory);

}  // namespace kv
