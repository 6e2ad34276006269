#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TmuxSession.h"

namespace kv::test {

// The README's scripted keys: through every screen, port 2 and speed 2400, RETURN at the
// review; and the KV.CNF they write.
inline constexpr char kScriptedKeys[] = R"(\r\r2\r\r\r2\r\r\r\r\r\r\r\r\rn\rn\rn\rn\r)";
inline const std::string kScriptedFile =
    "\"2\"\r\n\"ATZ\"\r\n\"2400\"\r\n\"ATDT\"\r\n\"9999\"\r\n\"45\"\r\n\"10\"\r\n"
    "\" \"\r\n\" \"\r\n\" \"\r\n\" \"\r\n";

inline bool straceWorks() {
  return std::system("strace -f -qq -o /dev/null true >/dev/null 2>&1") == 0;
}

// Runs the built program under strace with straceOptions in directory, the scripted keys
// piped in; its screen and standard error go to the files "screen" and "err" in
// outputs. Returns the shell's status.
inline int runTraced(const std::filesystem::path& directory, const std::string& straceOptions,
                     const std::filesystem::path& outputs) {
  const std::string command = "cd " + shellQuote(directory.string()) + " && printf '" +
                              kScriptedKeys + "' | env ASAN_OPTIONS=detect_leaks=0 strace -f -qq " +
                              straceOptions + " " + shellQuote(KV_SETUP_BINARY) + " >" +
                              shellQuote((outputs / "screen").string()) + " 2>" +
                              shellQuote((outputs / "err").string());
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kv::test
