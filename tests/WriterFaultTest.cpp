#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/ConfigFileWrites.h"
#include "support/TemporaryDirectory.h"
#include "support/TracedProgram.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::readFile;

// Faults injected into the built program with strace, each into one system call of the
// writer, while it writes KV.CNF after the README's scripted run. What each must leave:
// whether the old file is kept, what is on disk, the report and the status.

const std::string& kNew = test::kScriptedFile;
// Longer than the new file, so that a file written in place shows what is cut.
const std::string kOld = std::string(120, 'o') + "\r\n";

// What stands in the directory before the run.
enum class Setup {
  Replace,     // kv.cnf, mode 0640, replaced by a new file
  Private,     // kv.cnf, mode 0600: what a new file starts with
  Owned,       // kv.cnf of another user, given by root
  Attributed,  // kv.cnf with an extended attribute
  InPlace,     // kv.cnf with a second hard link: written in place
  Create,      // no kv.cnf yet
};

// What KV.CNF is after the run.
enum class Left {
  Old,         // the old file, untouched
  Replaced,    // the new contents in a new file with the old one's mode
  InPlace,     // the new contents in the old file
  NewOverOld,  // the new contents followed by the old file's rest
  NoFile,      // nothing was made
};

struct Fault {
  const char* syscall;
  const char* inject;      // "error=EIO", "signal=KILL"
  const char* match = "";  // the call is the first of its name whose line holds this
  const char* after = "";  // and comes after a line holding this
  const char* also = "";   // a second injection, whole
  const char* given = "";  // an injection whole in the faultless run too, which the fault follows
  bool onward = false;     // every later call of the name fails the same way
  Setup setup = Setup::Replace;
  int status = 1;
  const char* report = "";  // the report's line, when there is one
  Left left = Left::Old;
  bool leftover = false;     // one hidden file is left beside KV.CNF
  const char* warning = "";  // standard error holds it
};

void PrintTo(const Fault& fault, std::ostream* out) {
  *out << fault.syscall << "(" << fault.match << ") after '" << fault.after << "' " << fault.inject;
}

constexpr char kAt[] = " in module KV-SETUP at address ";
constexpr char kUnconfirmed[] = "kv-setup: KV.CNF was written but could not be confirmed on disk: ";

const Fault kFaults[] = {
    // Finding and opening: nothing is changed yet.
    {.syscall = "newfstatat",
     .inject = "error=EIO",
     .match = "\"kv.cnf\"",
     .report = "Device I/O error in module KV-SETUP at address 1A2F:0041"},
    {.syscall = "newfstatat",
     .inject = "error=EIO",
     .match = "\"KV.CNF\"",
     .setup = Setup::Create,
     .report = "Device I/O error in module KV-SETUP at address 1A2F:0041",
     .left = Left::NoFile},
    {.syscall = "openat",
     .inject = "error=EROFS",
     .match = "O_NOFOLLOW",
     .report = "Permission denied in module KV-SETUP at address 1A2F:0041"},
    {.syscall = "openat",
     .inject = "error=ENOSPC",
     .match = "O_TMPFILE",
     .report = "Disk full in module KV-SETUP at address 1A2F:0041"},
    {.syscall = "openat",
     .inject = "error=EOPNOTSUPP",
     .match = "O_TMPFILE",
     .status = 0,
     .left = Left::Replaced},
    // The new file beside the old one: the old one is kept.
    {.syscall = "fchown",
     .inject = "error=EIO",
     .report = "Device I/O error in module KV-SETUP at address 1A2F:0087"},
    {.syscall = "fchown", .inject = "error=EPERM", .status = 0, .left = Left::InPlace},
    {.syscall = "flistxattr",
     .inject = "error=EIO",
     .setup = Setup::Attributed,
     .report = "Device I/O error in module KV-SETUP at address 1A2F:0087"},
    {.syscall = "fsetxattr",
     .inject = "error=EIO",
     .setup = Setup::Attributed,
     .report = "Device I/O error in module KV-SETUP at address 1A2F:0087"},
    {.syscall = "fsetxattr",
     .inject = "error=EOPNOTSUPP",
     .setup = Setup::Attributed,
     .status = 0,
     .left = Left::InPlace},
    {.syscall = "fchmod",
     .inject = "error=EIO",
     .report = "Device I/O error in module KV-SETUP at address 1A2F:0087"},
    {.syscall = "pwrite64",
     .inject = "error=ENOSPC",
     .report = "Disk full in module KV-SETUP at address 1A2F:00B6"},
    {.syscall = "fsync",
     .inject = "error=EIO",
     .report = "Device I/O error in module KV-SETUP at address 1A2F:00E3"},
    {.syscall = "close",
     .inject = "error=EIO",
     .after = "fsync(",
     .report = "Device I/O error in module KV-SETUP at address 1A2F:0104"},
    {.syscall = "linkat",
     .inject = "error=ENOSPC",
     .report = "Disk full in module KV-SETUP at address 1A2F:0139"},
    {.syscall = "renameat",
     .inject = "error=EIO",
     .report = "Device I/O error in module KV-SETUP at address 1A2F:0139"},
    {.syscall = "renameat", .inject = "error=EPERM", .status = 0, .left = Left::InPlace},
    {.syscall = "linkat",
     .inject = "error=EEXIST",
     .setup = Setup::Create,
     .report = "Path/File access error in module KV-SETUP at address 1A2F:0139",
     .left = Left::NoFile},
    // The new file is in place: not a failure, but said on standard error.
    {.syscall = "fsync",
     .inject = "error=EIO",
     .after = "renameat(",
     .status = 0,
     .left = Left::Replaced,
     .warning = "Input/output error"},
    {.syscall = "openat",
     .inject = "error=EACCES",
     .match = "O_DIRECTORY",
     .after = "renameat(",
     .status = 0,
     .left = Left::Replaced,
     .warning = "Permission denied"},
    // Written in place: the file may be changed.
    {.syscall = "pwrite64",
     .inject = "error=ENOSPC",
     .setup = Setup::InPlace,
     .report = "Disk full in module KV-SETUP at address 1A2F:0172"},
    {.syscall = "ftruncate",
     .inject = "error=EIO",
     .setup = Setup::InPlace,
     .report = "Device I/O error in module KV-SETUP at address 1A2F:0194",
     .left = Left::NewOverOld},
    {.syscall = "fsync",
     .inject = "error=EIO",
     .setup = Setup::InPlace,
     .report = "Device I/O error in module KV-SETUP at address 1A2F:01B5",
     .left = Left::InPlace},
    {.syscall = "close",
     .inject = "error=EIO",
     .after = "fsync(",
     .setup = Setup::InPlace,
     .report = "Device I/O error in module KV-SETUP at address 1A2F:01D8",
     .left = Left::InPlace},
    // An interrupted call is made again.
    {.syscall = "newfstatat",
     .inject = "error=EINTR",
     .match = "\"kv.cnf\"",
     .status = 0,
     .left = Left::Replaced},
    {.syscall = "openat",
     .inject = "error=EINTR",
     .match = "O_NOFOLLOW",
     .status = 0,
     .left = Left::Replaced},
    {.syscall = "openat",
     .inject = "error=EINTR",
     .match = "O_TMPFILE",
     .status = 0,
     .left = Left::Replaced},
    {.syscall = "fcntl",
     .inject = "error=EINTR",
     .match = "F_DUPFD",
     .status = 0,
     .left = Left::Replaced},
    {.syscall = "fchown", .inject = "error=EINTR", .status = 0, .left = Left::Replaced},
    {.syscall = "flistxattr", .inject = "error=EINTR", .status = 0, .left = Left::Replaced},
    {.syscall = "fsetxattr",
     .inject = "error=EINTR",
     .setup = Setup::Attributed,
     .status = 0,
     .left = Left::Replaced},
    {.syscall = "fchmod", .inject = "error=EINTR", .status = 0, .left = Left::Replaced},
    {.syscall = "newfstatat",
     .inject = "error=EINTR",
     .after = "fchmod(",
     .status = 0,
     .left = Left::Replaced},
    {.syscall = "pwrite64", .inject = "error=EINTR", .status = 0, .left = Left::Replaced},
    {.syscall = "fsync", .inject = "error=EINTR", .status = 0, .left = Left::Replaced},
    {.syscall = "linkat", .inject = "error=EINTR", .status = 0, .left = Left::Replaced},
    {.syscall = "renameat", .inject = "error=EINTR", .status = 0, .left = Left::Replaced},
    {.syscall = "fsync",
     .inject = "error=EINTR",
     .after = "renameat(",
     .status = 0,
     .left = Left::Replaced},
    {.syscall = "ftruncate",
     .inject = "error=EINTR",
     .setup = Setup::InPlace,
     .status = 0,
     .left = Left::InPlace},
    {.syscall = "linkat",
     .inject = "error=EINTR",
     .setup = Setup::Create,
     .status = 0,
     .left = Left::Replaced},
    // A bind-mounted KV.CNF, where the system does not say so beforehand: the rename is
    // refused as busy, and the file is written in place.
    {.syscall = "renameat", .inject = "error=EBUSY", .status = 0, .left = Left::InPlace},
    {.syscall = "statx",
     .inject = "error=ENOSYS",
     .match = "AT_EMPTY_PATH",
     .onward = true,
     .status = 0,
     .left = Left::Replaced},
    // A file system that cannot hold an owner or a mode: the old file had none to keep,
    // and is replaced where the new file got what it had, else written in place.
    {.syscall = "fchown", .inject = "error=ENOSYS", .status = 0, .left = Left::Replaced},
    {.syscall = "fchown", .inject = "error=EOPNOTSUPP", .status = 0, .left = Left::Replaced},
    {.syscall = "fchown",
     .inject = "error=EINVAL",
     .setup = Setup::Owned,
     .status = 0,
     .left = Left::InPlace},
    {.syscall = "fchmod",
     .inject = "error=ENOSYS",
     .setup = Setup::Private,
     .status = 0,
     .left = Left::Replaced},
    {.syscall = "fchmod", .inject = "error=EOPNOTSUPP", .status = 0, .left = Left::InPlace},
    {.syscall = "fchmod", .inject = "error=EINVAL", .status = 0, .left = Left::InPlace},
    {.syscall = "fchmod", .inject = "error=EPERM", .status = 0, .left = Left::InPlace},
    {.syscall = "fsetxattr",
     .inject = "error=ENOSYS",
     .setup = Setup::Attributed,
     .status = 0,
     .left = Left::InPlace},
    {.syscall = "fsetxattr",
     .inject = "error=EINVAL",
     .setup = Setup::Attributed,
     .status = 0,
     .left = Left::InPlace},
    // Written in place there too, never emptied: a failure on the way keeps the old file.
    {.syscall = "pwrite64",
     .inject = "error=ENOSPC",
     .after = "fchmod(",
     .given = "inject=fchmod:error=EOPNOTSUPP",
     .report = "Disk full in module KV-SETUP at address 1A2F:0172"},
    // Hidden names: random, another tried when one is taken; the random source may be
    // the device where the call is refused.
    {.syscall = "linkat", .inject = "error=EEXIST", .status = 0, .left = Left::Replaced},
    {.syscall = "openat",
     .inject = "error=EEXIST",
     .match = "O_EXCL",
     .given = "inject=faccessat,faccessat2:error=ENOENT",
     .status = 0,
     .left = Left::Replaced},
    {.syscall = "getrandom",
     .inject = "error=ENOSYS",
     .match = ", 0)",
     .status = 0,
     .left = Left::Replaced},
    {.syscall = "getrandom",
     .inject = "error=EIO",
     .match = ", 0)",
     .report = "Device I/O error in module KV-SETUP at address 1A2F:0139"},
    // Locks of both kinds; a file system without flock() locks has none held.
    {.syscall = "flock",
     .inject = "error=EAGAIN",
     .report = "Permission denied in module KV-SETUP at address 1A2F:0041"},
    {.syscall = "flock", .inject = "error=ENOLCK", .status = 0, .left = Left::Replaced},
    // Killed at each step: the old file or the new one, and no temporary file, but for
    // the instant between linking the new file in and renaming it over the old one.
    {.syscall = "openat", .inject = "signal=KILL", .match = "O_TMPFILE", .status = 137},
    {.syscall = "fchown", .inject = "signal=KILL", .status = 137},
    {.syscall = "pwrite64", .inject = "signal=KILL", .status = 137},
    {.syscall = "fsync", .inject = "signal=KILL", .status = 137},
    {.syscall = "close", .inject = "signal=KILL", .after = "fsync(", .status = 137},
    {.syscall = "linkat", .inject = "signal=KILL", .status = 137},
    {.syscall = "renameat", .inject = "signal=KILL", .status = 137, .leftover = true},
    {.syscall = "fsync",
     .inject = "signal=KILL",
     .after = "renameat(",
     .status = 137,
     .left = Left::Replaced},
    {.syscall = "linkat",
     .inject = "signal=KILL",
     .setup = Setup::Create,
     .status = 137,
     .left = Left::NoFile},
    // Where no unnamed file can be made, the named one is left by a kill.
    {.syscall = "openat",
     .inject = "error=EOPNOTSUPP",
     .match = "O_TMPFILE",
     .also = "inject=pwrite64:signal=KILL",
     .status = 137,
     .leftover = true},
};

// Runs the program under strace in directory, leaving its screen and errors there.
int runTraced(const fs::path& directory, const std::string& straceOptions) {
  return test::runTraced(directory, straceOptions, directory);
}

// The files the run itself leaves in its directory.
const std::set<std::string> kRunFiles = {"screen", "err", "trace"};

constexpr uid_t kOtherUser = 4242;

void prepare(Setup setup, const fs::path& directory) {
  if (setup == Setup::Create) return;
  const fs::path file = directory / "kv.cnf";
  test::writeFile(file, kOld);
  ::chmod(file.c_str(), setup == Setup::Private ? 0600 : 0640);
  if (setup == Setup::Owned) ::chown(file.c_str(), kOtherUser, kOtherUser);
  if (setup == Setup::Attributed) ::setxattr(file.c_str(), "user.note", "kept", 4, 0);
  if (setup == Setup::InPlace) fs::create_hard_link(file, directory / "other.cnf");
}

// The call's number among the calls of its name, as strace's when= counts them, in a
// run of the same setup without faults.
int occurrence(const std::string& trace, const Fault& fault) {
  std::istringstream lines(trace);
  std::string line;
  bool afterSeen = *fault.after == '\0';
  int count = 0;
  while (std::getline(lines, line)) {
    // "<pid>  <name>(<arguments>) = <result>"
    const std::size_t open = line.find('(');
    const std::size_t space = open == std::string::npos ? open : line.rfind(' ', open);
    if (space == std::string::npos) continue;
    const bool named = line.compare(space + 1, open - space - 1, fault.syscall) == 0;
    if (named) ++count;
    if (named && afterSeen && line.find(fault.match) != std::string::npos) return count;
    if (line.find(fault.after) != std::string::npos) afterSeen = true;
  }
  return 0;
}

// The injection given to every run of fault, as strace options.
std::string givenOptions(const Fault& fault) {
  return *fault.given == '\0' ? "" : " -e " + std::string(fault.given);
}

// The trace of a run of the fault's setup without the fault, but with what is given.
std::string traceOf(const Fault& fault) {
  test::TemporaryDirectory directory;
  prepare(fault.setup, directory.path());
  runTraced(directory.path(), "-o trace" + givenOptions(fault));
  return readFile(directory.path() / "trace");
}

// Whether the run of trace made its new file without a name (O_TMPFILE).
bool makesUnnamedFiles(const std::string& trace) {
  std::istringstream lines(trace);
  std::string line;
  while (std::getline(lines, line))
    if (line.find("O_TMPFILE") != std::string::npos) return line.find("= -1") == std::string::npos;
  return false;
}

class WriterFault : public testing::TestWithParam<Fault> {
 protected:
  void SetUp() override {
    if (!test::straceWorks()) GTEST_SKIP() << "strace is missing or may not trace";
    if (GetParam().setup == Setup::Owned && !test::runningAsRoot())
      GTEST_SKIP() << "needs root to give the file to another user";
  }
};

void expectLeft(Left left, const fs::path& file, const struct stat& old) {
  struct stat now {};
  const bool exists = ::stat(file.c_str(), &now) == 0;
  switch (left) {
    case Left::Old:
      EXPECT_EQ(readFile(file), kOld);
      EXPECT_EQ(now.st_ino, old.st_ino);
      break;
    case Left::Replaced:
      EXPECT_EQ(readFile(file), kNew);
      EXPECT_NE(now.st_ino, old.st_ino);
      if (old.st_ino != 0) {
        EXPECT_EQ(now.st_mode, old.st_mode);
        EXPECT_EQ(now.st_uid, old.st_uid);
        EXPECT_EQ(now.st_gid, old.st_gid);
      }
      break;
    case Left::InPlace:
      EXPECT_EQ(readFile(file), kNew);
      EXPECT_EQ(now.st_ino, old.st_ino);
      break;
    case Left::NewOverOld:
      EXPECT_EQ(readFile(file), kNew + kOld.substr(kNew.size()));
      break;
    case Left::NoFile:
      EXPECT_FALSE(exists);
      break;
  }
}

TEST_P(WriterFault, LeavesWhatItsLocationSays) {
  const Fault& fault = GetParam();
  const std::string trace = traceOf(fault);
  const int when = occurrence(trace, fault);
  if (when == 0 && fault.setup == Setup::Attributed)
    GTEST_SKIP() << "the file system keeps no extended attributes";
  // The rows describe the unnamed new file; the named one behind it differs when killed.
  if (fault.setup != Setup::InPlace && !makesUnnamedFiles(trace))
    GTEST_SKIP() << "the file system makes no unnamed files";
  ASSERT_GT(when, 0) << "no such call in a faultless run";
  test::TemporaryDirectory directory;
  prepare(fault.setup, directory.path());
  const fs::path file = directory.path() / "kv.cnf";
  const struct stat old = test::statusOf(file);
  std::string options = "-o /dev/null -e inject=" + std::string(fault.syscall) + ":" +
                        fault.inject + ":when=" + std::to_string(when) + (fault.onward ? "+" : "");
  if (*fault.also != '\0') options += " -e " + std::string(fault.also);
  options += givenOptions(fault);

  EXPECT_EQ(runTraced(directory.path(), options), fault.status);
  const std::string screen = readFile(directory.path() / "screen");
  const std::string err = readFile(directory.path() / "err");
  if (*fault.report != '\0')
    EXPECT_NE(screen.find(fault.report), std::string::npos) << "no report " << fault.report;
  else
    EXPECT_EQ(screen.find(kAt), std::string::npos) << "a report where none belongs";
  if (*fault.warning != '\0')
    EXPECT_EQ(err, kUnconfirmed + std::string(fault.warning) + "\n");
  else
    EXPECT_EQ(err.find("kv-setup"), std::string::npos) << err;
  expectLeft(fault.left, file, old);

  std::set<std::string> others;
  for (const std::string& name : test::namesIn(directory.path()))
    if (!kRunFiles.contains(name) && name != "kv.cnf" && name != "other.cnf") others.insert(name);
  if (fault.leftover) {
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others.begin()->rfind(".kv-setup-", 0), 0u) << *others.begin();
  } else {
    EXPECT_TRUE(others.empty()) << *others.begin();
  }
}

INSTANTIATE_TEST_SUITE_P(Table, WriterFault, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& info) {
                           std::string name = std::to_string(info.index) + "_" +
                                              info.param.syscall + "_" + info.param.inject;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
}  // namespace kv
