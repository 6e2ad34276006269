/*
 * Reads a whole file named on the command line, or standard input for "-", into memory with a size
 * cap. Failures come back as an errno in InputFile rather than as exceptions.
 */
#include "answers/InputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>

#include "posix/Descriptor.h"

namespace kv {

namespace {

// Answers files and KV.CNF are a few hundred bytes; more is not such a file.
constexpr std::size_t kLongestInput = 64 * 1024;

InputFile readAll(int fd) {
  InputFile file;
  std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t got = retryInterrupted([&] { return ::read(fd, buffer.data(), buffer.size()); });
    if (got < 0) return {{}, errno};
    if (got == 0) return file;
    file.text.append(buffer.data(), static_cast<std::size_t>(got));
    // The cap is checked after each append, so at most one buffer beyond 64 KiB is read before
    // EFBIG. What was read is then discarded.
    if (file.text.size() > kLongestInput) return {{}, EFBIG};
  }
}

}  // namespace

InputFile readInputFile(const std::string& name, int standardInput) {
  // Standard input is read from the descriptor given, and it is neither opened nor closed here.
  if (name == "-") return readAll(standardInput);
  const int fd =
      retryInterrupted([&] { return ::open(name.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC); });
  if (fd < 0) return {{}, errno};
  const Descriptor file(fd);
  return readAll(fd);
}

std::string inputFileLabel(const std::string& name) {
  return name == "-" ? "<stdin>" : name;
}

}  // namespace kv
