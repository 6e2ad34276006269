#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "flow/writer/ConfigFileWriter.h"
#include "support/ConfigFileWrites.h"
#include "support/ScratchMounts.h"
#include "support/TemporaryDirectory.h"
#include "support/TracedProgram.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::namesIn;
using test::readFile;

// KV.CNF where the file systems of containers and odd mounts put it: on a name of its
// own mount, and in a directory that keeps every name. Written on real mounts, which
// need root; each test says why it skips where mounts cannot be made.

// Longer than any new file, so that a file written in place shows what is cut.
const std::string kOld = std::string(120, 'o') + "\r\n";
constexpr char kAt[] = " in module KV-SETUP at address ";

// Makes the program unable to link an unnamed file (as in a chroot without /proc), so
// that it falls back on a named one.
constexpr char kNoUnnamedFiles[] = "-o /dev/null -e inject=faccessat,faccessat2:error=ENOENT";

// ----- A bind-mounted KV.CNF, as containers receive configuration files -----

// A container's directory whose kv.cnf is the host's file, bind-mounted on it.
class BindMountedConfigFile : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(host());
    fs::create_directory(container());
    test::writeFile(host() / "kv.cnf", kOld);
    test::writeFile(container() / "kv.cnf", "");
    old_ = test::statusOf(host() / "kv.cnf");
  }
  // Mounts the host's file on the container's; false, with the reason, when refused.
  std::optional<std::string> mount(bool readOnly) {
    if (!test::runningAsRoot()) return "needs root to mount";
    mount_.emplace(host() / "kv.cnf", container() / "kv.cnf", readOnly);
    if (mount_->whyNot().empty()) return std::nullopt;
    return mount_->whyNot();
  }
  fs::path host() const { return base_.path() / "host"; }
  fs::path container() const { return base_.path() / "container"; }
  const fs::path& outputs() const { return base_.path(); }

  // The host's file holds contents, is the same file as before, and neither directory
  // holds anything else.
  void expectHostFile(const std::string& contents) {
    EXPECT_EQ(readFile(host() / "kv.cnf"), contents);
    EXPECT_EQ(test::statusOf(host() / "kv.cnf").st_ino, old_.st_ino);
    EXPECT_EQ(readFile(container() / "kv.cnf"), contents);
    EXPECT_EQ(namesIn(host()), std::set<std::string>{"kv.cnf"});
    EXPECT_EQ(namesIn(container()), std::set<std::string>{"kv.cnf"});
  }

 private:
  test::TemporaryDirectory base_;
  struct stat old_ {};
  std::optional<test::BindMount> mount_;  // dropped before base_
};

// The mount is seen before any new file is made, and the file is written in place, as a
// shell's redirect would write it.
TEST_F(BindMountedConfigFile, IsWrittenInPlace) {
  if (const auto whyNot = mount(false)) GTEST_SKIP() << *whyNot;
  EXPECT_EQ(test::tryWrite(container()), std::nullopt);
  expectHostFile(test::kDistributedFile);
}

// Where the system cannot say that the file is mounted (no statx), the rename over it is
// refused as busy, and the file is written in place all the same.
TEST_F(BindMountedConfigFile, RefusedRenameFallsBackToWritingInPlace) {
  if (!test::straceWorks()) GTEST_SKIP() << "strace is missing or may not trace";
  if (const auto whyNot = mount(false)) GTEST_SKIP() << *whyNot;
  EXPECT_EQ(test::runTraced(container(), "-o /dev/null -e inject=statx:error=ENOSYS", outputs()),
            0);
  EXPECT_EQ(readFile(outputs() / "screen").find(kAt), std::string::npos);
  EXPECT_EQ(readFile(outputs() / "err"), "");
  expectHostFile(test::kScriptedFile);
}

// A file mounted read-only cannot be written at all: refused at the open, unchanged.
TEST_F(BindMountedConfigFile, ReadOnlyIsRefusedUnchanged) {
  if (const auto whyNot = mount(true)) GTEST_SKIP() << *whyNot;
  const auto failure = test::tryWrite(container());
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->step, WriteStep::Open);
  EXPECT_EQ(messageForError(failure->error), "Permission denied");
  expectHostFile(kOld);
}

// ----- Directories that keep every name (chattr +a, +i) -----

// What a directory that keeps every name holds after the run.
enum class Kept {
  InPlace,  // the old kv.cnf, same file, new contents
  Created,  // a new kv.cnf
  Refused,  // nothing, and the write refused at the open
};

struct KeptNamesCase {
  const char* what;
  const char* flag;  // chattr's
  bool existing;     // kv.cnf there before
  bool unnamed;      // the run can make unnamed files; else the program runs without
  Kept kept;
};

const KeptNamesCase kKeptNames[] = {
    {"append-only, with the file", "+a", true, true, Kept::InPlace},
    {"append-only, without it", "+a", false, true, Kept::Created},
    {"append-only, without it or unnamed files", "+a", false, false, Kept::Created},
    {"immutable, with the file", "+i", true, true, Kept::InPlace},
    {"immutable, without it", "+i", false, true, Kept::Refused},
};

// Nothing is left that the user could not remove: no hidden name in a directory that
// keeps every name. The file is written in place, or made under its own name.
TEST(ConfigFileKeptNames, LeaveNothingBehind) {
  const test::LoopFileSystem loop;
  if (!loop.whyNot().empty()) GTEST_SKIP() << loop.whyNot();
  const bool traces = test::straceWorks();
  int number = 0;
  for (const KeptNamesCase& kept : kKeptNames) {
    SCOPED_TRACE(kept.what);
    if (!kept.unnamed && !traces) continue;  // strace is missing or may not trace
    const fs::path directory = loop.root() / std::to_string(++number);
    fs::create_directory(directory);
    const fs::path file = directory / "kv.cnf";
    if (kept.existing) test::writeFile(file, kOld);
    const struct stat old = test::statusOf(file);
    std::string output;
    ASSERT_TRUE(test::runCommand(
        std::string("chattr ") + kept.flag + " " + test::shellQuote(directory.string()), output))
        << output;

    const test::TemporaryDirectory outputs;
    std::optional<FileWriteError> failure;
    std::string written = test::kDistributedFile;
    if (kept.unnamed) {
      failure = test::tryWrite(directory);
    } else {
      EXPECT_EQ(test::runTraced(directory, kNoUnnamedFiles, outputs.path()), 0);
      EXPECT_EQ(readFile(outputs.path() / "screen").find(kAt), std::string::npos);
      written = test::kScriptedFile;
    }
    if (kept.kept == Kept::Refused) {
      ASSERT_TRUE(failure.has_value());
      EXPECT_EQ(failure->step, WriteStep::Open);
      EXPECT_EQ(messageForError(failure->error), "Path/File access error");
      EXPECT_TRUE(namesIn(directory).empty());
      continue;
    }
    EXPECT_FALSE(failure.has_value()) << locationOf(failure->step);
    EXPECT_EQ(namesIn(directory), std::set<std::string>{"kv.cnf"});
    EXPECT_EQ(readFile(file), written);
    if (kept.kept == Kept::InPlace) {
      EXPECT_EQ(test::statusOf(file).st_ino, old.st_ino);
    }
  }
}

}  // namespace
}  // namespace kv
