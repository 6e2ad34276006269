#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "flow/Driver.h"
#include "flow/writer/ConfigFileWriter.h"
#include "support/ConfigFileWrites.h"
#include "support/ReviewUser.h"
#include "support/ScreenDump.h"
#include "support/TemporaryDirectory.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::distributedValues;
using test::kDistributedFile;
using test::kDistributedValues;
using test::namesIn;
using test::Outcome;
using test::readFile;
using test::runningAsRoot;
using test::snapshot;
using test::trimmedRow;
using test::tryWrite;
using test::writeAsOrdinaryUser;
using test::writeFile;

const std::string kOldContents = "\"2\"\r\n\"old file\"\r\n";

// ----- The format -----

TEST(ConfigFileFormat, DistributedValuesGiveTheSixtyEightByteFile) {
  EXPECT_EQ(formatConfigFile(distributedValues()), kDistributedFile);
  EXPECT_EQ(kDistributedFile.size(), 68u);
}

struct LineCase {
  const char* what;
  EntryNumber entry;
  std::string value;
  std::string line;
};

const LineCase kLineCases[] = {
    {"a double quote, unescaped", 2, "AT\"Z", "\x22\x41\x54\x22\x5A\x22\x0D\x0A"},
    {"an empty value", 5, "", "\x22\x22\x0D\x0A"},
    {"one blank", 8, " ", "\" \"\r\n"},
    {"blanks at both ends", 4, " ATDT ", "\" ATDT \"\r\n"},
    {"forty characters", 9, std::string(40, 'W'), "\"" + std::string(40, 'W') + "\"\r\n"},
};

// Each value stands unchanged on its own line, in memory and on disk, byte for byte.
TEST(ConfigFileFormat, EachValueStandsUnchangedOnItsLine) {
  for (const LineCase& line : kLineCases) {
    SCOPED_TRACE(line.what);
    ConfigValues values = distributedValues();
    values.set(line.entry, line.value);
    std::string expected;
    for (EntryNumber entry = 1; entry <= kEntryCount; ++entry)
      expected += entry == line.entry
                      ? line.line
                      : "\"" + kDistributedValues[static_cast<std::size_t>(entry - 1)] + "\"\r\n";
    EXPECT_EQ(formatConfigFile(values), expected);
    test::TemporaryDirectory directory;
    writeConfigFile(values, directory.path());
    EXPECT_EQ(readFile(directory.path() / "kv.cnf"), expected);
  }
}

// ----- Helpers for the file system -----

// Lowers a resource limit for its lifetime.
class ScopedLimit {
 public:
  ScopedLimit(int resource, rlim_t soft) : resource_(resource) {
    ::getrlimit(resource_, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = soft;
    ::setrlimit(resource_, &lowered);
  }
  ~ScopedLimit() { ::setrlimit(resource_, &saved_); }

 private:
  int resource_;
  rlimit saved_{};
};

// The number the next open file would get: a descriptor limit of this allows no more.
int lowestFreeDescriptor() {
  const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ::close(fd);
  return fd;
}

class ConfigFileWriterTest : public ::testing::Test {
 protected:
  const fs::path& directory() const { return directory_.path(); }
  fs::path file() const { return directory() / "kv.cnf"; }

  // Runs the whole program, RETURN at the review, into target; the write must fail with
  // the report of message and step under the review prompt and leave target as it was.
  // A limit, if given, is lowered at the review, so that it bites the writer alone.
  void expectReport(std::string_view message, WriteStep step, const fs::path& target,
                    std::optional<std::pair<int, rlim_t>> limit = std::nullopt) {
    const auto before = snapshot(target);
    test::ReviewUser user{"\r"};
    std::optional<ScopedLimit> lowered;
    if (limit) user.atReview = [&] { lowered.emplace(limit->first, limit->second); };
    Session session(user, target);
    EXPECT_EQ(runProgram(session), ExitReason::Reported);
    lowered.reset();
    ASSERT_EQ(user.reviewFrames.size(), 1u);
    const Console& screen = session.console;
    EXPECT_EQ(trimmedRow(screen, 22), trimmedRow(user.reviewFrames[0], 22));
    EXPECT_EQ(trimmedRow(screen, 23), std::string(message) + " in module KV-SETUP at address " +
                                          std::string(locationOf(step)));
    EXPECT_EQ(trimmedRow(screen, 24), "");
    EXPECT_EQ(user.discards, 0);
    EXPECT_EQ(user.pauses, 0);
    EXPECT_EQ(snapshot(target), before);
  }
  void expectReport(std::string_view message, WriteStep step,
                    std::optional<std::pair<int, rlim_t>> limit = std::nullopt) {
    expectReport(message, step, directory(), limit);
  }

 private:
  test::TemporaryDirectory directory_;
};

// ----- Failures -----

TEST_F(ConfigFileWriterTest, ReadOnlyFileIsRefusedEvenForRoot) {
  writeFile(file(), kOldContents);
  fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  expectReport("Path/File access error", WriteStep::Open);
}

TEST_F(ConfigFileWriterTest, DirectoryNamedKvCnfIsRefused) {
  fs::create_directory(file());
  writeFile(file() / "inside", "kept");
  expectReport("Path/File access error", WriteStep::Open);
}

TEST_F(ConfigFileWriterTest, RemovedDirectoryIsPathNotFound) {
  const fs::path gone = directory() / "gone";
  fs::create_directory(gone);
  fs::remove(gone);
  expectReport("Path not found", WriteStep::Open, gone);
  EXPECT_TRUE(fs::is_empty(directory()));
}

// The program writes into "."; the working directory can vanish under it.
TEST_F(ConfigFileWriterTest, RemovedWorkingDirectoryIsPathNotFound) {
  const fs::path gone = directory() / "gone";
  fs::create_directory(gone);
  const int home = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(home, 0);
  ASSERT_EQ(::chdir(gone.c_str()), 0);
  fs::remove(gone);
  const std::optional<FileWriteError> failure = tryWrite(".");
  ASSERT_EQ(::fchdir(home), 0);
  ::close(home);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(messageForError(failure->error), "Path not found");
  EXPECT_TRUE(fs::is_empty(directory()));
}

volatile std::sig_atomic_t fileSizeSignals = 0;
void countFileSizeSignal(int) {
  fileSizeSignals = fileSizeSignals + 1;
}

// Whatever the limit cuts the file at, the old file stays and the process lives.
TEST_F(ConfigFileWriterTest, FileSizeLimitIsDiskFull) {
  writeFile(file(), kOldContents);
  struct sigaction mine {};
  mine.sa_handler = countFileSizeSignal;
  struct sigaction saved {};
  ::sigaction(SIGXFSZ, &mine, &saved);
  for (const rlim_t limit : {0, 1, 43}) {  // every file is at least 44 bytes
    SCOPED_TRACE("limit " + std::to_string(limit));
    expectReport("Disk full", WriteStep::Write, std::pair{RLIMIT_FSIZE, limit});
  }
  struct sigaction after {};
  ::sigaction(SIGXFSZ, &saved, &after);
  EXPECT_EQ(fileSizeSignals, 0);  // ignored while writing, where it would end the program
  EXPECT_EQ(after.sa_handler, countFileSizeSignal);  // and put back afterwards
}

// Every open the writer makes can be the one refused; each refusal leaves the old file,
// no temporary file and no descriptor behind.
TEST_F(ConfigFileWriterTest, DescriptorLimitIsTooManyFiles) {
  writeFile(file(), kOldContents);
  const auto before = snapshot(directory());
  const int lowest = lowestFreeDescriptor();
  int refusals = 0;
  for (int allowed = 0; allowed < 8; ++allowed) {
    std::optional<FileWriteError> failure;
    {
      const ScopedLimit files(RLIMIT_NOFILE, static_cast<rlim_t>(lowest + allowed));
      failure = tryWrite(directory());
    }
    EXPECT_EQ(lowestFreeDescriptor(), lowest);
    if (!failure) break;
    ++refusals;
    EXPECT_EQ(messageForError(failure->error), "Too many files");
    EXPECT_EQ(failure->step, WriteStep::Open);
    EXPECT_EQ(snapshot(directory()), before);
  }
  EXPECT_GE(refusals, 3);
  EXPECT_EQ(readFile(file()), kDistributedFile);
  // The whole program is not run under this limit: the sanitizers need descriptors of
  // their own while it runs.
}

// Another process holding a lock on a file: the child runs hold, which takes the lock,
// writes "held" and a line end to its standard output and keeps the lock until its
// standard input is closed, when the holder is dropped.
class LockHolder {
 public:
  LockHolder(const fs::path& file, void (*hold)(const char* file)) {
    int release[2];
    int said[2];
    if (::pipe2(release, O_CLOEXEC) != 0 || ::pipe2(said, O_CLOEXEC) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      ::dup2(release[0], 0);
      ::dup2(said[1], 1);
      ::close(release[1]);  // else the child would keep its own input open
      hold(file.c_str());
      ::_exit(127);
    }
    ::close(release[0]);
    ::close(said[1]);
    release_ = release[1];
    std::array<char, 5> line{};
    held_ =
        ::read(said[0], line.data(), line.size()) == 5 && std::string(line.data(), 5) == "held\n";
    ::close(said[0]);
  }
  ~LockHolder() {
    if (release_ >= 0) ::close(release_);
    if (child_ > 0) ::waitpid(child_, nullptr, 0);
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool held() const { return held_; }

 private:
  pid_t child_ = -1;
  int release_ = -1;
  bool held_ = false;
};

// In the child: says the lock is held when locked is true, then waits to be released.
[[noreturn]] void holdUntilReleased(bool locked) {
  if (locked && ::write(1, "held\n", 5) == 5) {
    char byte = 0;
    while (::read(0, &byte, 1) > 0) {
    }
  }
  ::_exit(0);
}

void holdFcntlLock(const char* file, int command) {
  const int fd = ::open(file, O_RDWR);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  holdUntilReleased(fd >= 0 && ::fcntl(fd, command, &lock) == 0);
}

struct LockCase {
  const char* what;
  void (*hold)(const char* file);
  bool tool = false;  // util-linux's, which may be missing
};

const LockCase kLocks[] = {
    {"an open file's fcntl lock", [](const char* file) { holdFcntlLock(file, F_OFD_SETLK); }},
    {"a process's fcntl lock", [](const char* file) { holdFcntlLock(file, F_SETLK); }},
    {"a flock() lock",
     [](const char* file) {
       const int fd = ::open(file, O_RDONLY);
       holdUntilReleased(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0);
     }},
    {"util-linux's flock -x",
     [](const char* file) {
       ::execlp("flock", "flock", "-x", file, "sh", "-c", "echo held; read line",
                static_cast<char*>(nullptr));
     },
     true},
};

// A lock of either kind, fcntl() or flock(), means another program is using the file;
// once it is released, the file is written.
TEST_F(ConfigFileWriterTest, FileLockedByAnotherProgramIsPermissionDenied) {
  writeFile(file(), kOldContents);
  for (const LockCase& lock : kLocks) {
    SCOPED_TRACE(lock.what);
    {
      const LockHolder holder(file(), lock.hold);
      if (lock.tool && !holder.held()) GTEST_SKIP() << "util-linux's flock is missing";
      ASSERT_TRUE(holder.held());
      expectReport("Permission denied", WriteStep::Open);
    }
  }
  EXPECT_FALSE(tryWrite(directory()).has_value());
  EXPECT_EQ(readFile(file()), kDistributedFile);
  EXPECT_EQ(namesIn(directory()), std::set<std::string>{"kv.cnf"});
}

// How many of this process's descriptors have path open.
int openCount(const fs::path& path) {
  const struct stat wanted = test::statusOf(path);
  int count = 0;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd", ignored)) {
    struct stat info {};
    if (::stat(entry.path().c_str(), &info) == 0 && info.st_dev == wanted.st_dev &&
        info.st_ino == wanted.st_ino)
      ++count;
  }
  return count;
}

// A FIFO named KV.CNF is written to; when its reader goes away meanwhile, the write
// ends in the report instead of the process ending by SIGPIPE.
TEST_F(ConfigFileWriterTest, FifoWhoseReaderGoesAwayIsReported) {
  ASSERT_EQ(::mkfifo(file().c_str(), 0666), 0);
  const int reader = ::open(file().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  // A full pipe holds the writer until the reader has gone.
  const int filler = ::open(file().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  const std::string block(4096, 'f');
  while (::write(filler, block.data(), block.size()) > 0) {
  }
  ::close(filler);
  struct sigaction before {};
  ::sigaction(SIGPIPE, nullptr, &before);
  std::atomic<bool> finished{false};
  std::thread leaver([&] {
    while (!finished && openCount(file()) < 2)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::close(reader);
  });
  const std::optional<FileWriteError> failure = tryWrite(directory());
  finished = true;
  leaver.join();
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(messageForError(failure->error), "Device unavailable");
  EXPECT_EQ(failure->step, WriteStep::WriteInPlace);
  struct sigaction after {};
  ::sigaction(SIGPIPE, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// ----- Writing as a user other than root -----

ino_t inodeOf(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_ino;
}

// A directory that takes no new names: the writable file is written in place.
TEST_F(ConfigFileWriterTest, WritesInPlaceWhenTheDirectoryTakesNoNewName) {
  writeFile(file(), std::string(300, 'x'));
  fs::permissions(file(), fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                              ~fs::perms::others_exec);
  const ino_t inode = inodeOf(file());
  ASSERT_EQ(::chmod(directory().c_str(), 0555), 0);
  const Outcome outcome = writeAsOrdinaryUser(directory());
  if (outcome.kind == Outcome::Skipped) GTEST_SKIP() << "cannot become another user";
  EXPECT_EQ(outcome.kind, Outcome::Written);
  EXPECT_EQ(readFile(file()), kDistributedFile);
  EXPECT_EQ(inodeOf(file()), inode);
  EXPECT_EQ(namesIn(directory()), std::set<std::string>{"kv.cnf"});
}

// In a sticky directory only the owner may replace the name; a writable file is
// written in place instead.
TEST_F(ConfigFileWriterTest, WritesInPlaceInAStickyDirectory) {
  if (!runningAsRoot()) GTEST_SKIP() << "needs a file of another user";
  writeFile(file(), kOldContents);
  ASSERT_EQ(::chmod(file().c_str(), 0666), 0);
  const ino_t inode = inodeOf(file());
  ASSERT_EQ(::chmod(directory().c_str(), 01777), 0);
  const Outcome outcome = writeAsOrdinaryUser(directory());
  if (outcome.kind == Outcome::Skipped) GTEST_SKIP() << "cannot become another user";
  EXPECT_EQ(outcome.kind, Outcome::Written);
  EXPECT_EQ(readFile(file()), kDistributedFile);
  EXPECT_EQ(inodeOf(file()), inode);
  EXPECT_EQ(namesIn(directory()), std::set<std::string>{"kv.cnf"});
}

// A writable directory does not make another user's file writable.
TEST_F(ConfigFileWriterTest, FileOfAnotherUserIsRefused) {
  if (!runningAsRoot()) GTEST_SKIP() << "needs a file of another user";
  writeFile(file(), kOldContents);
  ASSERT_EQ(::chmod(file().c_str(), 0644), 0);
  ASSERT_EQ(::chmod(directory().c_str(), 0777), 0);
  const auto before = snapshot(directory());
  const Outcome outcome = writeAsOrdinaryUser(directory());
  if (outcome.kind == Outcome::Skipped) GTEST_SKIP() << "cannot become another user";
  ASSERT_EQ(outcome.kind, Outcome::Refused);
  EXPECT_EQ(messageForError(outcome.failure.error), "Path/File access error");
  EXPECT_EQ(outcome.failure.step, WriteStep::Open);
  EXPECT_EQ(snapshot(directory()), before);
}

constexpr uid_t kOtherUser = 4242;
constexpr uid_t kFileOwner = 4343;

// A directory inside the test's own, given to owner with mode, that other users can reach.
fs::path directoryOf(const fs::path& base, uid_t owner, mode_t mode) {
  const fs::path inner = base / "inner";
  fs::create_directory(inner);
  ::chmod(base.c_str(), 0711);
  if (::chown(inner.c_str(), owner, owner) != 0 || ::chmod(inner.c_str(), mode) != 0) return {};
  return inner;
}

// A file of someone else that the user may write, in a directory the user may write: a
// new file could not be given the old one's owner and group, so the file is written in
// place and stays its owner's.
TEST_F(ConfigFileWriterTest, OwnerThatCannotBeKeptIsKeptByWritingInPlace) {
  if (!runningAsRoot()) GTEST_SKIP() << "needs a file of another user";
  const fs::path shared = directoryOf(directory(), 0, 0777);
  writeFile(shared / "kv.cnf", std::string(100, 'x'));
  ASSERT_EQ(::chown((shared / "kv.cnf").c_str(), kFileOwner, kFileOwner), 0);
  ASSERT_EQ(::chmod((shared / "kv.cnf").c_str(), 0666), 0);
  const struct stat old = test::statusOf(shared / "kv.cnf");
  const Outcome outcome = test::writeAsUser(kOtherUser, shared);
  if (outcome.kind == Outcome::Skipped) GTEST_SKIP() << "cannot become another user";
  EXPECT_EQ(outcome.kind, Outcome::Written);
  const struct stat now = test::statusOf(shared / "kv.cnf");
  EXPECT_EQ(readFile(shared / "kv.cnf"), kDistributedFile);
  EXPECT_EQ(now.st_ino, old.st_ino);
  EXPECT_EQ(now.st_uid, kFileOwner);
  EXPECT_EQ(now.st_gid, kFileOwner);
  EXPECT_EQ(now.st_mode, old.st_mode);
  EXPECT_EQ(namesIn(shared), std::set<std::string>{"kv.cnf"});
}

// A directory the user may write and search but not list takes the file, as a plain
// open would, and an existing file in another mix of case is still found by its name.
TEST_F(ConfigFileWriterTest, DirectoryThatCannotBeListedTakesTheFile) {
  if (!runningAsRoot()) GTEST_SKIP() << "root reads every directory";
  for (const std::string existing : {"", "KV.CNF", "kv.cnf"}) {
    SCOPED_TRACE("existing '" + existing + "'");
    test::TemporaryDirectory base;
    const fs::path dropBox = directoryOf(base.path(), kOtherUser, 0700);
    if (!existing.empty()) {
      writeFile(dropBox / existing, kOldContents);
      ASSERT_EQ(::chown((dropBox / existing).c_str(), kOtherUser, kOtherUser), 0);
    }
    ASSERT_EQ(::chmod(dropBox.c_str(), 0333), 0);
    const Outcome outcome = test::writeAsUser(kOtherUser, dropBox);
    if (outcome.kind == Outcome::Skipped) GTEST_SKIP() << "cannot become another user";
    EXPECT_EQ(outcome.kind, Outcome::Written);
    ASSERT_EQ(::chmod(dropBox.c_str(), 0700), 0);
    const std::string name = existing.empty() ? "kv.cnf" : existing;
    EXPECT_EQ(namesIn(dropBox), std::set<std::string>{name});
    EXPECT_EQ(readFile(dropBox / name), kDistributedFile);
  }
}

// ----- What the replaced file keeps -----

TEST_F(ConfigFileWriterTest, LongerFileIsReplacedCompletely) {
  writeFile(file(), std::string(1000, 'x'));
  writeConfigFile(distributedValues(), directory());
  EXPECT_EQ(readFile(file()), kDistributedFile);
  EXPECT_EQ(namesIn(directory()), std::set<std::string>{"kv.cnf"});
}

// Lets the umask be set for its lifetime.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : saved_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(saved_); }

 private:
  mode_t saved_;
};

mode_t permissionsOf(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

TEST_F(ConfigFileWriterTest, NewFileIsKvCnfWithOrdinaryPermissions) {
  const ScopedUmask mask(027);
  writeConfigFile(distributedValues(), directory());
  EXPECT_EQ(namesIn(directory()), std::set<std::string>{"kv.cnf"});
  EXPECT_EQ(readFile(file()), kDistributedFile);
  EXPECT_EQ(permissionsOf(file()), 0640u);
}

TEST_F(ConfigFileWriterTest, ReplacedFileKeepsPermissionsAndOwner) {
  const ScopedUmask mask(022);
  writeFile(file(), kOldContents);
  ASSERT_EQ(::chmod(file().c_str(), 0604), 0);
  if (runningAsRoot()) {
    ASSERT_EQ(::chown(file().c_str(), 4242, 4343), 0);
  }
  struct stat old {};
  ::stat(file().c_str(), &old);
  writeConfigFile(distributedValues(), directory());
  struct stat replaced {};
  ::stat(file().c_str(), &replaced);
  EXPECT_EQ(readFile(file()), kDistributedFile);
  EXPECT_EQ(replaced.st_mode & 07777, 0604u);
  EXPECT_EQ(replaced.st_uid, old.st_uid);
  EXPECT_EQ(replaced.st_gid, old.st_gid);
  EXPECT_NE(replaced.st_ino, old.st_ino);  // replaced whole, not rewritten in place
  EXPECT_EQ(namesIn(directory()), std::set<std::string>{"kv.cnf"});
}

// The value of an extended attribute, or nothing when the file has none of that name.
std::optional<std::string> attributeOf(const fs::path& path, const char* name) {
  std::string value(4096, '\0');
  const ssize_t size = ::lgetxattr(path.c_str(), name, value.data(), value.size());
  if (size < 0) return std::nullopt;
  value.resize(static_cast<std::size_t>(size));
  return value;
}

bool setAttribute(const fs::path& path, const char* name, const std::string& value) {
  return ::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

// A POSIX ACL as the kernel keeps it in an extended attribute: version 2, then for each
// entry its tag, permissions and id, little-endian.
std::string aclValue(std::initializer_list<std::array<std::uint32_t, 3>> entries) {
  std::string value;
  const auto append = [&](std::uint32_t number, int bytes) {
    for (int i = 0; i < bytes; ++i) value += static_cast<char>(number >> (8 * i) & 0xFF);
  };
  append(2, 4);
  for (const auto& [tag, permissions, id] : entries) {
    append(tag, 2);
    append(permissions, 2);
    append(id, 4);
  }
  return value;
}

constexpr std::uint32_t kNoId = 0xFFFFFFFF;
// Owner rw, user 4242 r, group r, mask r, others nothing.
const std::string kAcl = aclValue(
    {{0x01, 6, kNoId}, {0x02, 4, 4242}, {0x04, 4, kNoId}, {0x10, 4, kNoId}, {0x20, 0, kNoId}});

// Attributes a user puts on a file, ACLs included, survive the file being replaced.
TEST_F(ConfigFileWriterTest, ReplacedFileKeepsExtendedAttributesAndAcl) {
  writeFile(file(), kOldContents);
  if (!setAttribute(file(), "user.origin", "set by hand") ||
      !setAttribute(file(), "user.empty", "") ||
      !setAttribute(file(), "system.posix_acl_access", kAcl))
    GTEST_SKIP() << "the file system keeps no extended attributes or ACLs";
  const struct stat old = test::statusOf(file());
  const auto acl = attributeOf(file(), "system.posix_acl_access");
  writeConfigFile(distributedValues(), directory());
  const struct stat now = test::statusOf(file());
  EXPECT_NE(now.st_ino, old.st_ino);  // replaced whole, not rewritten in place
  EXPECT_EQ(readFile(file()), kDistributedFile);
  EXPECT_EQ(attributeOf(file(), "user.origin"), "set by hand");
  EXPECT_EQ(attributeOf(file(), "user.empty"), "");
  EXPECT_EQ(attributeOf(file(), "system.posix_acl_access"), acl);
  EXPECT_EQ(now.st_mode, old.st_mode);
}

// What the user did not have on the file, the new file does not get either: here the
// ACL a new file takes from its directory's default.
TEST_F(ConfigFileWriterTest, ReplacedFileGetsNoAclTheOldOneLacked) {
  writeFile(file(), kOldContents);
  ASSERT_EQ(::chmod(file().c_str(), 0640), 0);
  const std::string defaultAcl = aclValue(
      {{0x01, 7, kNoId}, {0x02, 7, 4242}, {0x04, 5, kNoId}, {0x10, 7, kNoId}, {0x20, 5, kNoId}});
  if (!setAttribute(directory(), "system.posix_acl_default", defaultAcl))
    GTEST_SKIP() << "the file system keeps no ACLs";
  writeConfigFile(distributedValues(), directory());
  EXPECT_EQ(readFile(file()), kDistributedFile);
  EXPECT_EQ(attributeOf(file(), "system.posix_acl_access"), std::nullopt);
  EXPECT_EQ(permissionsOf(file()), 0640u);
}

// File capabilities as the kernel keeps them (version 2): CAP_NET_RAW permitted and
// effective.
std::string capabilityValue() {
  std::string value(20, '\0');
  value[0] = 0x01;  // effective
  value[3] = 0x02;  // version 2
  value[5] = 0x20;  // bit 13 of the permitted set
  return value;
}

struct SetIdCase {
  const char* what;
  uid_t runner;  // root in this process, or the file's owner in a child
  bool inPlace;  // a second hard link makes the file be written in place
};

const SetIdCase kSetIdCases[] = {
    {"replaced by root", 0, false},
    {"written in place by root", 0, true},
    {"replaced by its owner", kOtherUser, false},
    {"written in place by its owner", kOtherUser, true},
};

// Set-user-ID, set-group-ID and file capabilities are dropped, however the file is
// written and by whom, as the kernel drops them on a write without CAP_FSETID; every
// other bit and attribute stays.
TEST(ConfigFileSetId, SetIdBitsAndCapabilitiesAreDropped) {
  if (!runningAsRoot()) GTEST_SKIP() << "needs root to give a file capabilities";
  for (const SetIdCase& setId : kSetIdCases) {
    SCOPED_TRACE(setId.what);
    test::TemporaryDirectory base;
    const fs::path inner = directoryOf(base.path(), kOtherUser, 0755);
    const fs::path file = inner / "kv.cnf";
    writeFile(file, kOldContents);
    ASSERT_EQ(::chown(file.c_str(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(::chmod(file.c_str(), 06755), 0);
    ASSERT_TRUE(setAttribute(file, "user.note", "kept"));
    if (!setAttribute(file, "security.capability", capabilityValue()))
      GTEST_SKIP() << "the file system keeps no file capabilities";
    if (setId.inPlace) fs::create_hard_link(file, inner / "other.cnf");
    const struct stat old = test::statusOf(file);
    const std::set<std::string> names = namesIn(inner);

    const Outcome outcome = test::writeAs(setId.runner, inner);
    ASSERT_EQ(outcome.kind, Outcome::Written) << locationOf(outcome.failure.step);
    const struct stat now = test::statusOf(file);
    EXPECT_EQ(readFile(file), kDistributedFile);
    EXPECT_EQ(now.st_ino == old.st_ino, setId.inPlace);
    EXPECT_EQ(now.st_mode & 07777, 0755u);
    EXPECT_EQ(now.st_uid, kOtherUser);
    EXPECT_EQ(attributeOf(file, "security.capability"), std::nullopt);
    EXPECT_EQ(attributeOf(file, "user.note"), "kept");
    EXPECT_EQ(namesIn(inner), names);
  }
}

// A file with other names keeps its inode, so that every name sees the new contents,
// and is never empty on the way: the new bytes go over the old, then the rest is cut.
TEST_F(ConfigFileWriterTest, HardLinkedFileIsWrittenInPlaceForEveryName) {
  writeFile(file(), std::string(300, 'x'));
  fs::create_hard_link(file(), directory() / "elsewhere.cnf");
  const struct stat old = test::statusOf(file());
  writeConfigFile(distributedValues(), directory());
  EXPECT_EQ(test::statusOf(file()).st_ino, old.st_ino);
  EXPECT_EQ(readFile(file()), kDistributedFile);
  EXPECT_EQ(readFile(directory() / "elsewhere.cnf"), kDistributedFile);
  EXPECT_EQ(namesIn(directory()), (std::set<std::string>{"elsewhere.cnf", "kv.cnf"}));
}

struct NameCase {
  std::set<std::string> existing;
  std::string replaced;
};

// A file whose name differs from "kv.cnf" only in case is KV.CNF, kept under its name.
TEST_F(ConfigFileWriterTest, FileNamedInOtherCasesIsReplacedUnderItsName) {
  const NameCase cases[] = {
      {{"KV.CNF"}, "KV.CNF"},
      {{"Kv.Cnf", "kv.cnf.bak"}, "Kv.Cnf"},
      {{"KV.CNF", "kv.cnf"}, "kv.cnf"},
      {{"kV.cNF", "KV.CNF"}, "KV.CNF"},
      {{"kv.cnf.bak", "kvcnf"}, "kv.cnf"},
  };
  for (const NameCase& names : cases) {
    SCOPED_TRACE("replaced " + names.replaced);
    test::TemporaryDirectory directory;
    for (const std::string& name : names.existing) writeFile(directory.path() / name, name);
    writeConfigFile(distributedValues(), directory.path());
    std::set<std::string> after = names.existing;
    after.insert(names.replaced);
    EXPECT_EQ(namesIn(directory.path()), after);
    for (const std::string& name : after)
      EXPECT_EQ(readFile(directory.path() / name),
                name == names.replaced ? kDistributedFile : name);
  }
}

// The file a link points to is replaced; the link stays, pointing where it did.
TEST_F(ConfigFileWriterTest, LinkedFileIsReplacedAndTheLinkStays) {
  fs::create_directory(directory() / "real");
  writeFile(directory() / "real" / "target.cnf", kOldContents);
  fs::create_symlink(directory() / "real" / "target.cnf", directory() / "middle");
  fs::create_symlink("middle", file());
  writeConfigFile(distributedValues(), directory());
  EXPECT_TRUE(fs::is_symlink(file()));
  EXPECT_EQ(fs::read_symlink(file()), "middle");
  EXPECT_TRUE(fs::is_symlink(directory() / "middle"));
  EXPECT_EQ(readFile(directory() / "real" / "target.cnf"), kDistributedFile);
  EXPECT_EQ(namesIn(directory()), (std::set<std::string>{"kv.cnf", "middle", "real"}));
  EXPECT_EQ(namesIn(directory() / "real"), std::set<std::string>{"target.cnf"});
}

TEST_F(ConfigFileWriterTest, DanglingLinkGetsItsFileCreated) {
  fs::create_directory(directory() / "real");
  fs::create_symlink("real/new.cnf", file());
  writeConfigFile(distributedValues(), directory());
  EXPECT_TRUE(fs::is_symlink(file()));
  EXPECT_EQ(readFile(directory() / "real" / "new.cnf"), kDistributedFile);
  EXPECT_EQ(namesIn(directory() / "real"), std::set<std::string>{"new.cnf"});
}

TEST_F(ConfigFileWriterTest, LinkToAReadOnlyFileIsRefused) {
  writeFile(directory() / "target", kOldContents);
  ASSERT_EQ(::chmod((directory() / "target").c_str(), 0444), 0);
  fs::create_symlink("target", file());
  expectReport("Path/File access error", WriteStep::Open);
}

// ----- Messages -----

// The kinds of failure the user's table names, each as the system reports it.
struct FailureKind {
  const char* what;
  std::vector<int> errors;
  std::string_view message;
};

const FailureKind kFailureKinds[] = {
    {"the directory for the file does not exist", {ENOENT, ENOTDIR}, "Path not found"},
    {"the name cannot be opened for writing", {EACCES, EPERM, EISDIR}, "Path/File access error"},
    {"another program holds the file", {EWOULDBLOCK, ETXTBSY}, "Permission denied"},
    {"the disk is write-protected", {EROFS}, "Permission denied"},
    {"no further file can be open", {EMFILE, ENFILE}, "Too many files"},
    {"the disk is full", {ENOSPC, EDQUOT, EFBIG}, "Disk full"},
    {"no disk in the drive", {ENOMEDIUM}, "Disk not ready"},
    {"the disk's format is not recognised", {EMEDIUMTYPE}, "Disk-media error"},
    {"the drive does not exist", {ENXIO, ENODEV}, "Device unavailable"},
    {"any other failure of the device", {EIO, EPROTO}, "Device I/O error"},
};

// Each kind of failure gives its own message, and whatever the system says, the user
// reads one of the table's messages.
TEST(FileWriteMessages, SystemErrorsBecomeTheUsersMessages) {
  std::set<std::string_view> usersMessages = {"Device fault"};  // no error of ours says so
  for (const FailureKind& kind : kFailureKinds) {
    usersMessages.insert(kind.message);
    for (const int error : kind.errors)
      EXPECT_EQ(messageForError(error), kind.message) << kind.what << ": " << error;
  }
  for (int error = 0; error <= 255; ++error)
    EXPECT_TRUE(usersMessages.contains(messageForError(error))) << error;
}

// Nine characters, upper-case hex around a colon, one per step, none the console's.
TEST(FileWriteMessages, EachStepHasItsOwnLocation) {
  std::set<std::string_view> seen = {"0C7A:0113"};
  for (int index = 0; index <= static_cast<int>(WriteStep::CloseInPlace); ++index) {
    const std::string_view location = locationOf(static_cast<WriteStep>(index));
    ASSERT_EQ(location.size(), 9u);
    for (std::size_t i = 0; i < location.size(); ++i)
      EXPECT_TRUE(i == 4 ? location[i] == ':'
                         : std::isxdigit(location[i]) && !std::islower(location[i]))
          << location;
    EXPECT_TRUE(seen.insert(location).second) << location;
  }
}

}  // namespace
}  // namespace kv
