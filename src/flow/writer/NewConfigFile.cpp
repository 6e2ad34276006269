#include "flow/writer/NewConfigFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>

#include "flow/writer/FileWriteError.h"

namespace kv {

namespace {

// Another user who may write the directory could take a name first; a random one is
// taken by chance only, so a few attempts are plenty.
constexpr int kNameAttempts = 8;

// Fills bits from the kernel's random source: through the device where a container's
// system-call filter refuses the call. Returns 0 or the errno.
int readRandom(std::uint64_t& bits) {
  if (retryInterrupted([&] { return ::getrandom(&bits, sizeof bits, 0); }) ==
      static_cast<ssize_t>(sizeof bits))
    return 0;
  if (errno != ENOSYS && errno != EPERM) return errno;
  const int fd = retryInterrupted([] { return ::open("/dev/urandom", O_RDONLY | O_CLOEXEC); });
  if (fd < 0) return errno;
  const Descriptor device(fd);
  const ssize_t got = retryInterrupted([&] { return ::read(fd, &bits, sizeof bits); });
  if (got < 0) return errno;
  return got == static_cast<ssize_t>(sizeof bits) ? 0 : EIO;
}

// A hidden name of 64 random bits, which no other user can guess and take first.
int hiddenName(std::string& name) {
  std::uint64_t bits = 0;
  if (const int error = readRandom(bits)) return error;
  std::array<char, 17> digits{};
  std::snprintf(digits.data(), digits.size(), "%016llx", static_cast<unsigned long long>(bits));
  name = ".kv-setup-" + std::string(digits.data());
  return 0;
}

std::string procPathOf(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

// O_TMPFILE is refused with one of these where the file system cannot make such a file.
bool isUnnamedUnsupported(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

}  // namespace

NewConfigFile::~NewConfigFile() {
  removeName();
}

int NewConfigFile::create(mode_t mode, Naming naming) {
  const int refused = createUnnamed(mode);
  if (refused != EOPNOTSUPP || naming == Naming::UnnamedOnly) return refused;
  return createNamed(mode);
}

// EOPNOTSUPP stands for every way of saying the unnamed file cannot be linked here.
int NewConfigFile::createUnnamed(mode_t mode) {
  const int fd = retryInterrupted(
      [&] { return ::openat(directory_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode); });
  if (fd < 0) return isUnnamedUnsupported(errno) ? EOPNOTSUPP : errno;
  file_.reset(fd);
  const int second = retryInterrupted([&] { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); });
  if (second < 0) return errno;
  linkable_.reset(second);
  // Linking goes through /proc, which a chroot may lack.
  if (::faccessat(AT_FDCWD, procPathOf(second).c_str(), F_OK, 0) == 0) return 0;
  file_.reset();
  linkable_.reset();
  return EOPNOTSUPP;
}

int NewConfigFile::createNamed(mode_t mode) {
  return takeHiddenName([&](const std::string& candidate) {
    const int fd = retryInterrupted([&] {
      return ::openat(directory_, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    });
    if (fd < 0) return errno;
    file_.reset(fd);
    return 0;
  });
}

// Makes the file's hidden name with make, which returns 0 or an errno, trying other
// random names while the one tried is taken.
int NewConfigFile::takeHiddenName(const std::function<int(const std::string&)>& make) {
  int refused = EEXIST;
  for (int attempt = 0; attempt < kNameAttempts && refused == EEXIST; ++attempt) {
    std::string candidate;
    if (const int error = hiddenName(candidate)) return error;
    refused = make(candidate);
    if (refused == 0) name_ = std::move(candidate);
  }
  return refused;
}

void NewConfigFile::close() {
  if (const int error = closeChecked(file_.release()))
    throw FileWriteError{WriteStep::Close, error};
}

int NewConfigFile::placeAs(const std::string& name, bool replace) {
  if (!linkable_.isOpen()) return renameNamed(name, replace);
  if (!replace) return linkUnnamed(name);
  // No call links a file over an existing name: link under a hidden name, then rename.
  // A kill between these two calls is the one moment the hidden name can be left.
  const int refused =
      takeHiddenName([&](const std::string& hidden) { return linkUnnamed(hidden); });
  if (refused != 0) return refused;
  return renameNamed(name, true);
}

int NewConfigFile::linkUnnamed(const std::string& name) {
  const std::string source = procPathOf(linkable_.get());
  if (retryInterrupted([&] {
        return ::linkat(AT_FDCWD, source.c_str(), directory_, name.c_str(), AT_SYMLINK_FOLLOW);
      }) != 0)
    return errno;
  return 0;
}

// Without replace, a name taken meanwhile is never replaced; a file system that cannot
// say so (EINVAL) gets the plain rename.
int NewConfigFile::renameNamed(const std::string& name, bool replace) {
  const auto rename = [&](unsigned flags) {
    return retryInterrupted(
        [&] { return ::renameat2(directory_, name_.c_str(), directory_, name.c_str(), flags); });
  };
  int result = rename(replace ? 0 : RENAME_NOREPLACE);
  if (result != 0 && !replace && errno == EINVAL) result = rename(0);
  if (result != 0) {
    const int error = errno;
    removeName();
    return error;
  }
  name_.clear();
  return 0;
}

void NewConfigFile::removeName() {
  if (!name_.empty()) ::unlinkat(directory_, name_.c_str(), 0);
  name_.clear();
}

}  // namespace kv
