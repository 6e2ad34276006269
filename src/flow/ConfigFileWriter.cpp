#include "flow/ConfigFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string_view>

#include "flow/ConfigFileTarget.h"

namespace kv {

namespace {

[[noreturn]] void fail(WriteStep step, int error) {
  throw FileWriteError{step, error};
}

// The file being replaced, open for writing: opening it is the proof that this
// program may change it, and it is the file written when no temporary file can be made.
struct ExistingFile {
  Descriptor file;
  struct stat info {};
};

// Ignores SIGXFSZ while it lives, so that a file-size limit fails the write with
// EFBIG instead of killing the process. Restores the earlier disposition.
class FileSizeSignalIgnored {
 public:
  FileSizeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &saved_);
  }
  ~FileSizeSignalIgnored() { ::sigaction(SIGXFSZ, &saved_, nullptr); }
  FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
  FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

 private:
  struct sigaction saved_ {};
};

// A uniquely named file beside the target, removed again unless it was renamed.
class TemporaryFile {
 public:
  explicit TemporaryFile(int directory) : directory_(directory) {}
  ~TemporaryFile() { remove(); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Returns 0, or the errno that kept the file from being made.
  int create(mode_t mode);
  int get() const { return file_.get(); }
  const char* name() const { return name_.c_str(); }
  int releaseDescriptor() { return file_.release(); }
  void markRenamed() { name_.clear(); }
  void remove() {
    file_.reset();
    if (!name_.empty()) ::unlinkat(directory_, name_.c_str(), 0);
    name_.clear();
  }

 private:
  int directory_;
  std::string name_;
  Descriptor file_;
};

int TemporaryFile::create(mode_t mode) {
  constexpr int kAttempts = 64;
  const std::string prefix = ".kv-setup-" + std::to_string(::getpid()) + "-";
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string candidate = prefix + std::to_string((stamp + attempt) % 1000000);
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

// Refusals of the directory that a writable existing file gets round by being
// written in place: no permission to add or replace a name there.
bool isDirectoryRefusal(int error) {
  return error == EACCES || error == EPERM;
}

// The existing file, or none (file not open) when there is no such file yet.
ExistingFile openExisting(const ConfigFileTarget& target) {
  ExistingFile existing;
  // Non-blocking so that a FIFO without a reader cannot hang the program.
  const int fd = retryInterrupted([&] {
    return ::openat(target.directory.get(), target.name.c_str(),
                    O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  });
  if (fd < 0) {
    if (errno == ENOENT) return existing;
    fail(WriteStep::Open, errno);
  }
  existing.file.reset(fd);
  if (::fstat(fd, &existing.info) != 0) fail(WriteStep::Open, errno);
  // Without any write permission bit the user meant the file to stay, root or not.
  if ((existing.info.st_mode & 0222) == 0) fail(WriteStep::Open, EACCES);
  return existing;
}

// Another program that holds a lock on the file is still using it.
void requireUnlocked(const ExistingFile& existing) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(existing.file.get(), F_OFD_SETLK, &lock) == 0) return;
  if (errno == EAGAIN || errno == EACCES) fail(WriteStep::Open, EAGAIN);
}

void writeAll(int fd, std::string_view bytes) {
  const FileSizeSignalIgnored fileSizeLimit;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) fail(WriteStep::Write, errno);
    if (written == 0) fail(WriteStep::Write, ENOSPC);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// EINVAL: a device or FIFO that has nothing to flush.
void syncToDisk(int fd) {
  if (retryInterrupted([&] { return ::fsync(fd); }) != 0 && errno != EINVAL)
    fail(WriteStep::Sync, errno);
}

// On Linux the descriptor is gone even when close() reports EINTR.
void closeChecked(int fd) {
  if (::close(fd) != 0 && errno != EINTR) fail(WriteStep::Close, errno);
}

// The permission bits always. Owner and group as far as the system lets us: root keeps
// both, another user keeps the group when a member of it and the file becomes theirs.
void keepAttributes(int fd, const struct stat& old) {
  const uid_t owner = ::geteuid() == 0 ? old.st_uid : static_cast<uid_t>(-1);
  [[maybe_unused]] const int ownerKept = ::fchown(fd, owner, old.st_gid);
  // After fchown, which clears the set-id bits.
  if (::fchmod(fd, old.st_mode & 07777) != 0) fail(WriteStep::Write, errno);
}

// The plain open-truncate-write: only here can a failure leave a partial file.
void writeInPlace(ExistingFile& existing, std::string_view contents) {
  const int fd = existing.file.get();
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (S_ISREG(existing.info.st_mode) && retryInterrupted([&] { return ::ftruncate(fd, 0); }) != 0)
    fail(WriteStep::Open, errno);
  writeAll(fd, contents);
  syncToDisk(fd);
  closeChecked(existing.file.release());
}

void replaceByRename(const ConfigFileTarget& target, ExistingFile& existing,
                     std::string_view contents) {
  const int directory = target.directory.get();
  TemporaryFile temporary(directory);
  // A file that replaces another starts private and then takes the old file's bits.
  const int refused = temporary.create(existing.file.isOpen() ? 0600 : 0666);
  if (refused != 0 && existing.file.isOpen() && isDirectoryRefusal(refused))
    return writeInPlace(existing, contents);
  if (refused != 0) fail(WriteStep::Open, refused);
  if (existing.file.isOpen()) keepAttributes(temporary.get(), existing.info);
  writeAll(temporary.get(), contents);
  syncToDisk(temporary.get());
  closeChecked(temporary.releaseDescriptor());
  if (::renameat(directory, temporary.name(), directory, target.name.c_str()) != 0) {
    const int error = errno;
    // A sticky directory lets only the owner replace the name, but a writable file
    // can still be written.
    if (!existing.file.isOpen() || !isDirectoryRefusal(error)) fail(WriteStep::Rename, error);
    temporary.remove();
    return writeInPlace(existing, contents);
  }
  temporary.markRenamed();
  syncToDisk(directory);
}

}  // namespace

std::string formatConfigFile(const ConfigValues& values) {
  std::string contents;
  for (EntryNumber entry = 1; entry <= kEntryCount; ++entry) {
    contents += '"';
    contents += values.get(entry);
    contents += "\"\r\n";
  }
  return contents;
}

void writeConfigFile(const ConfigValues& values, const std::filesystem::path& directory) {
  const std::string contents = formatConfigFile(values);
  const ConfigFileTarget target = locateConfigFile(directory);
  ExistingFile existing = openExisting(target);
  if (existing.file.isOpen()) requireUnlocked(existing);
  // A device or FIFO is written to, never replaced by a plain file.
  if (existing.file.isOpen() && !S_ISREG(existing.info.st_mode))
    return writeInPlace(existing, contents);
  replaceByRename(target, existing, contents);
}

}  // namespace kv
