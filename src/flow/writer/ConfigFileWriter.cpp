#include "flow/writer/ConfigFileWriter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <string_view>

#include "flow/writer/ConfigFileTarget.h"
#include "flow/writer/FileAttributes.h"
#include "flow/writer/FileSystemFlags.h"
#include "flow/writer/NewConfigFile.h"

namespace kv {

namespace {

[[noreturn]] void fail(WriteStep step, int error) {
  throw FileWriteError{step, error};
}

// The file being replaced or written, open for writing: opening it is the proof that
// this program may change it.
struct ExistingFile {
  Descriptor file;
  struct stat info {};
};

// Ignores the signals a write can raise while it lives, so that a file-size limit or a
// FIFO whose reader went away fails the write (EFBIG, EPIPE) and gets the report instead
// of ending the process. Restores the earlier dispositions.
class WriteSignalsIgnored {
 public:
  WriteSignalsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &ignore, &saved_[i]);
  }
  ~WriteSignalsIgnored() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &saved_[i], nullptr);
  }
  WriteSignalsIgnored(const WriteSignalsIgnored&) = delete;
  WriteSignalsIgnored& operator=(const WriteSignalsIgnored&) = delete;

 private:
  static constexpr std::array<int, 2> kSignals = {SIGXFSZ, SIGPIPE};
  std::array<struct sigaction, kSignals.size()> saved_{};
};

// Refusals of the directory that a writable existing file gets round by being
// written in place: no permission to add or replace a name there.
bool isDirectoryRefusal(int error) {
  return error == EACCES || error == EPERM;
}

// Refusals of a rename over the existing file that writing in place gets round: the
// directory's, or EBUSY where the file is mounted on its name (a bind mount).
bool isRenameRefusal(int error) {
  return isDirectoryRefusal(error) || error == EBUSY;
}

// Opens the file target examined, never through a link (one may have been swapped in
// since) and only while it is still the same file; none when it has gone meanwhile.
ExistingFile openExisting(const ConfigFileTarget& target) {
  ExistingFile existing;
  if (!target.examined) return existing;
  // Non-blocking so that a FIFO without a reader cannot hang the program.
  const int fd = retryInterrupted([&] {
    return ::openat(target.directory.get(), target.name.c_str(),
                    O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  });
  if (fd < 0 && errno == ENOENT) return existing;
  // ELOOP: a link now stands where a file stood; the name is being swapped under us.
  if (fd < 0) fail(WriteStep::Open, errno == ELOOP ? EACCES : errno);
  existing.file.reset(fd);
  if (retryInterrupted([&] { return ::fstat(fd, &existing.info); }) != 0)
    fail(WriteStep::Open, errno);
  if (existing.info.st_dev != target.examined->st_dev ||
      existing.info.st_ino != target.examined->st_ino)
    fail(WriteStep::Open, EACCES);
  // Without any write permission bit the user meant the file to stay, root or not.
  if ((existing.info.st_mode & 0222) == 0) fail(WriteStep::Open, EACCES);
  return existing;
}

// Another program that holds a lock on the file is still using it: a flock() lock or an
// fcntl() lock (a process's or an open file's), which the kernel keeps apart. A file
// system without locks of a kind has no one holding one. Taken here, both are held
// until the file is closed.
void requireUnlocked(const ExistingFile& existing) {
  const int fd = existing.file.get();
  if (retryInterrupted([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) != 0 && errno == EWOULDBLOCK)
    fail(WriteStep::Open, EAGAIN);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return;
  if (errno == EAGAIN || errno == EACCES) fail(WriteStep::Open, EAGAIN);
}

// Makes KV.CNF under its own name, to be written in place: only where the directory
// keeps every name and no unnamed file can be made, since a hidden name could never be
// removed there.
ExistingFile createUnderItsName(const ConfigFileTarget& target) {
  ExistingFile created;
  const int fd = retryInterrupted([&] {
    return ::openat(target.directory.get(), target.name.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
  });
  if (fd < 0) fail(WriteStep::Open, errno);
  created.file.reset(fd);
  if (retryInterrupted([&] { return ::fstat(fd, &created.info); }) != 0)
    fail(WriteStep::Open, errno);
  return created;
}

// Writes every byte: at its offset for a regular file, in order for a FIFO or device.
void writeContents(int fd, std::string_view contents, bool positioned, WriteStep step) {
  std::size_t done = 0;
  while (done < contents.size()) {
    const char* from = contents.data() + done;
    const std::size_t left = contents.size() - done;
    const ssize_t written =
        positioned ? ::pwrite(fd, from, left, static_cast<off_t>(done)) : ::write(fd, from, left);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) fail(step, errno);
    if (written == 0) fail(step, ENOSPC);
    done += static_cast<std::size_t>(written);
  }
}

// EINVAL: a device or FIFO that has nothing to flush.
void syncToDisk(int fd, WriteStep step) {
  if (retryInterrupted([&] { return ::fsync(fd); }) != 0 && errno != EINVAL) fail(step, errno);
}

// Set-id bits go, as they go from a file that replaces the old one. The write itself
// drops them unless the writer has CAP_FSETID, as root has, who may always make this
// change; so a refusal here leaves them to the kernel.
void dropSetIdBits(const ExistingFile& existing) {
  const mode_t mode = existing.info.st_mode;
  if (!S_ISREG(mode) || (mode & (S_ISUID | S_ISGID)) == 0) return;
  retryInterrupted([&] { return ::fchmod(existing.file.get(), mode & 01777); });
}

// The new bytes over the old, then the rest cut off, so the file is never empty; only
// here can a failure leave a file that is neither the old one nor the new one.
void writeInPlace(ExistingFile& existing, std::string_view contents) {
  const int fd = existing.file.get();
  const int flags = retryInterrupted([&] { return ::fcntl(fd, F_GETFL); });
  if (flags < 0 || retryInterrupted([&] { return ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK); }) < 0)
    fail(WriteStep::Open, errno);
  const bool regular = S_ISREG(existing.info.st_mode);
  writeContents(fd, contents, regular, WriteStep::WriteInPlace);
  if (regular &&
      retryInterrupted([&] { return ::ftruncate(fd, static_cast<off_t>(contents.size())); }) != 0)
    fail(WriteStep::TruncateInPlace, errno);
  dropSetIdBits(existing);
  syncToDisk(fd, WriteStep::SyncInPlace);
  if (const int error = closeChecked(existing.file.release())) fail(WriteStep::CloseInPlace, error);
}

// Writes the new file beside the old one and puts it in the old one's place. False when
// the directory or the system refuses what a replacement needs, but the existing file
// may still be written in place; or, with no existing file, when it is to be made under
// its own name (createUnderItsName).
bool replaceFile(const ConfigFileTarget& target, const ExistingFile& existing, bool namesStay,
                 std::string_view contents) {
  const bool replacing = existing.file.isOpen();
  NewConfigFile file(target.directory.get());
  using Naming = NewConfigFile::Naming;
  // A file that replaces another starts private and then takes the old file's attributes.
  const int refused = file.create(replacing ? 0600 : 0666,
                                  namesStay ? Naming::UnnamedOnly : Naming::UnnamedOrHidden);
  if (refused == EOPNOTSUPP && namesStay) return false;
  if (refused != 0 && replacing && isDirectoryRefusal(refused)) return false;
  if (refused != 0) fail(WriteStep::Open, refused);
  if (replacing && !carryAttributes(existing.file.get(), existing.info, file.get())) return false;
  writeContents(file.get(), contents, true, WriteStep::Write);
  syncToDisk(file.get(), WriteStep::Sync);
  file.close();
  const int notPlaced = file.placeAs(target.name, replacing);
  // A sticky directory lets only the owner replace the name, but a writable file can
  // still be written.
  if (notPlaced != 0 && replacing && isRenameRefusal(notPlaced)) return false;
  if (notPlaced != 0) fail(WriteStep::Rename, notPlaced);
  return true;
}

// Flushes the directory so that the new name survives a crash. The new file is in place
// whatever happens here, so a failure is told, not reported as a failed write.
std::optional<UnconfirmedWrite> confirmOnDisk(int directory) {
  const int fd = retryInterrupted(
      [&] { return ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (fd < 0) return UnconfirmedWrite{errno};
  const Descriptor listing(fd);
  if (retryInterrupted([&] { return ::fsync(fd); }) != 0 && errno != EINVAL)
    return UnconfirmedWrite{errno};
  return std::nullopt;
}

// A device or FIFO is written to, never replaced by a plain file; a file with other
// names keeps its inode, so that every name sees the new contents. Known before any new
// file is made: a file mounted on its name, which no rename can replace, and a directory
// that keeps every name, where the new file's hidden name would stay for good.
bool mustWriteInPlace(const ExistingFile& existing, bool namesStay) {
  if (!existing.file.isOpen()) return false;
  return !S_ISREG(existing.info.st_mode) || existing.info.st_nlink > 1 || namesStay ||
         isMountedOnItsName(existing.file.get());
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

std::optional<UnconfirmedWrite> writeConfigFile(const ConfigValues& values,
                                                const std::filesystem::path& directory) {
  return writeFileSafely(formatConfigFile(values), directory, {});
}

std::optional<UnconfirmedWrite> writeFileSafely(std::string_view contents,
                                                const std::filesystem::path& directory,
                                                const std::string& name) {
  const WriteSignalsIgnored signals;
  const ConfigFileTarget target = locateConfigFile(directory, name);
  ExistingFile existing = openExisting(target);
  if (existing.file.isOpen()) requireUnlocked(existing);
  const bool namesStay = keepsEveryName(target.directory.get());
  if (!mustWriteInPlace(existing, namesStay) && replaceFile(target, existing, namesStay, contents))
    return confirmOnDisk(target.directory.get());
  if (existing.file.isOpen()) {
    writeInPlace(existing, contents);
    return std::nullopt;
  }
  ExistingFile created = createUnderItsName(target);
  writeInPlace(created, contents);
  return confirmOnDisk(target.directory.get());
}

}  // namespace kv
