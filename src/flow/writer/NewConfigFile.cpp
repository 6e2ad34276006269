#include "flow/writer/NewConfigFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "flow/writer/FileWriteError.h"

namespace kv {

namespace {

constexpr int kNameAttempts = 64;

// A hidden name that no other run is likely to pick at the same moment.
std::string hiddenName(int attempt) {
  static_assert(kNameAttempts < 1000);
  return ".kv-setup-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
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

int NewConfigFile::create(mode_t mode) {
  const int refused = createUnnamed(mode);
  return refused == EOPNOTSUPP ? createNamed(mode) : refused;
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
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string candidate = hiddenName(attempt);
    const int fd = retryInterrupted([&] {
      return ::openat(directory_, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    });
    if (fd >= 0) {
      file_.reset(fd);
      name_ = std::move(candidate);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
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
  std::string hidden;
  int refused = EEXIST;
  for (int attempt = 0; attempt < kNameAttempts && refused == EEXIST; ++attempt) {
    hidden = hiddenName(attempt);
    refused = linkUnnamed(hidden);
  }
  if (refused != 0) return refused;
  name_ = std::move(hidden);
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
