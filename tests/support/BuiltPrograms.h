#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TmuxSession.h"

namespace kv::test {

// A built kv-setup: the test build's, and the optimised static one that a user installs,
// whose start-up (locale, terminal set-up) the in-process tests never run.
struct Binary {
  const char* name;
  const char* path;
};

inline auto builtPrograms() {
  return testing::Values(Binary{"TestBuild", KV_SETUP_BINARY},
                         Binary{"Release", KV_RELEASE_BINARY});
}

inline std::string binaryName(const testing::TestParamInfo<Binary>& info) {
  return info.param.name;
}

// Runs a shell command line in directory, as a script would; the exit status.
inline int runIn(const std::filesystem::path& directory, const std::string& command) {
  const std::string line = "cd " + shellQuote(directory.string()) + " && " + command;
  const int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kv::test
