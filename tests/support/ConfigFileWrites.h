#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "flow/writer/ConfigFileWriter.h"
#include "support/TemporaryDirectory.h"

namespace kv::test {

// The values as distributed, and the 68-byte file they make.
inline const std::vector<std::string> kDistributedValues = {
    "1", "ATZ", "1200", "ATDT", "9999", "45", "10", " ", " ", " ", " "};

inline const std::string kDistributedFile =
    "\"1\"\r\n\"ATZ\"\r\n\"1200\"\r\n\"ATDT\"\r\n\"9999\"\r\n\"45\"\r\n\"10\"\r\n"
    "\" \"\r\n\" \"\r\n\" \"\r\n\" \"\r\n";

inline ConfigValues distributedValues() {
  ConfigValues values;
  for (EntryNumber entry = 1; entry <= kEntryCount; ++entry)
    values.set(entry, kDistributedValues[static_cast<std::size_t>(entry - 1)]);
  return values;
}

inline bool runningAsRoot() {
  return ::geteuid() == 0;
}

// Writes the distributed values into directory; the failure, if any.
inline std::optional<FileWriteError> tryWrite(const std::filesystem::path& directory) {
  try {
    writeConfigFile(distributedValues(), directory);
  } catch (const FileWriteError& failure) {
    return failure;
  }
  return std::nullopt;
}

// What a directory holds: each name with its contents ("<directory>" for a directory).
inline std::map<std::string, std::string> snapshot(const std::filesystem::path& directory) {
  std::map<std::string, std::string> contents;
  for (const std::string& name : namesIn(directory))
    contents[name] = std::filesystem::is_directory(directory / name) ? "<directory>"
                                                                     : readFile(directory / name);
  return contents;
}

// How a write made as another user ended.
struct Outcome {
  enum Kind { Written, Refused, Skipped } kind;
  FileWriteError failure;
};

// Writes KV.CNF into directory as user (and group) in a child process. Skipped unless
// the tests run as root, who alone can become another user.
inline Outcome writeAsUser(uid_t user, const std::filesystem::path& directory) {
  if (!runningAsRoot()) return {Outcome::Skipped, {}};
  int channel[2];
  if (::pipe(channel) != 0) return {Outcome::Skipped, {}};
  const pid_t child = ::fork();
  if (child == 0) {
    Outcome outcome{Outcome::Skipped, {}};
    if (::setgroups(0, nullptr) == 0 && ::setresgid(user, user, user) == 0 &&
        ::setresuid(user, user, user) == 0) {
      const auto failure = tryWrite(directory);
      outcome = failure ? Outcome{Outcome::Refused, *failure} : Outcome{Outcome::Written, {}};
    }
    [[maybe_unused]] const ssize_t sent = ::write(channel[1], &outcome, sizeof outcome);
    ::_exit(0);
  }
  ::close(channel[1]);
  Outcome outcome{Outcome::Skipped, {}};
  if (::read(channel[0], &outcome, sizeof outcome) != sizeof outcome)
    outcome.kind = Outcome::Skipped;
  ::close(channel[0]);
  ::waitpid(child, nullptr, 0);
  return outcome;
}

// Writes KV.CNF into directory as a user other than root: in-process when the tests do
// not run as root, else in a child process that becomes "nobody".
inline Outcome writeAsOrdinaryUser(const std::filesystem::path& directory) {
  constexpr uid_t kNobody = 65534;
  if (runningAsRoot()) return writeAsUser(kNobody, directory);
  const auto failure = tryWrite(directory);
  return failure ? Outcome{Outcome::Refused, *failure} : Outcome{Outcome::Written, {}};
}

// Writes KV.CNF into directory as runner: in-process for root, else in a child process.
inline Outcome writeAs(uid_t runner, const std::filesystem::path& directory) {
  if (runner != 0) return writeAsUser(runner, directory);
  const auto failure = tryWrite(directory);
  return failure ? Outcome{Outcome::Refused, *failure} : Outcome{Outcome::Written, {}};
}

inline struct stat statusOf(const std::filesystem::path& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info;
}

}  // namespace kv::test
