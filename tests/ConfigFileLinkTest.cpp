#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "flow/writer/ConfigFileWriter.h"
#include "support/ConfigFileWrites.h"
#include "support/TemporaryDirectory.h"
#include "support/TmuxSession.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::Outcome;
using test::readFile;
using test::writeAs;

constexpr uid_t kRoot = 0;
constexpr uid_t kVictim = 4242;     // a user whose file is attacked, or who runs the program
constexpr uid_t kSharer = 4243;     // the owner of a shared directory
constexpr uid_t kAttacker = 65534;  // "nobody", who plants links

const std::string kPrecious = "precious\n";

// The places of an attack: shared, a sticky directory everyone may write, like /tmp,
// where the program runs; and home, the victim's own directory with the victim's file.
class Scene {
 public:
  Scene() {
    ::chmod(base_.path().c_str(), 0755);
    shared = makeDirectory("shared", kRoot, 01777);
    home = makeDirectory("home", kVictim, 0755);
    file = home / "file";
    test::writeFile(file, kPrecious);
    give(file, kVictim);
    ::chmod(file.c_str(), 0666);  // anyone who reaches it may write it
  }

  fs::path makeDirectory(const std::string& name, uid_t owner, mode_t mode) const {
    const fs::path made = base_.path() / name;
    fs::create_directory(made);
    give(made, owner);
    ::chmod(made.c_str(), mode);
    return made;
  }
  // A link at where to target, owned by owner.
  static void link(const fs::path& where, const fs::path& target, uid_t owner) {
    fs::create_symlink(target, where);
    give(where, owner);
  }
  static void give(const fs::path& path, uid_t owner) {
    ::fchownat(AT_FDCWD, path.c_str(), owner, owner, AT_SYMLINK_NOFOLLOW);
  }

  // Everything an attack could change: each name under the scene with its kind, owner,
  // mode, inode, link count, contents and link target.
  std::string state() const {
    std::string all;
    for (const auto& entry : fs::recursive_directory_iterator(base_.path())) {
      const struct stat info = test::statusOf(entry.path());
      all += entry.path().string() + " " + std::to_string(info.st_mode) + " " +
             std::to_string(info.st_uid) + " " + std::to_string(info.st_ino) + " " +
             std::to_string(info.st_nlink) + " " + std::to_string(info.st_size) + " " +
             std::to_string(info.st_mtim.tv_nsec) + "\n";
      if (S_ISREG(info.st_mode)) all += readFile(entry.path()) + "\n";
      if (S_ISLNK(info.st_mode)) all += fs::read_symlink(entry.path()).string() + "\n";
    }
    return all;
  }

  fs::path shared;
  fs::path home;
  fs::path file;

 private:
  test::TemporaryDirectory base_;
};

struct AttackCase {
  const char* what;
  uid_t runner;
  std::function<void(Scene&)> plant;
};

// Each way another user could make a run write where they cannot.
const AttackCase kAttacks[] = {
    {"another user's link to a file", kRoot,
     [](Scene& scene) { Scene::link(scene.shared / "kv.cnf", scene.file, kAttacker); }},
    {"another user's link under another case", kRoot,
     [](Scene& scene) { Scene::link(scene.shared / "KV.CNF", scene.file, kAttacker); }},
    {"another user's dangling link", kRoot,
     [](Scene& scene) { Scene::link(scene.shared / "kv.cnf", scene.home / "new", kAttacker); }},
    {"another user's link to a FIFO", kRoot,
     [](Scene& scene) {
       ::mkfifo((scene.home / "fifo").c_str(), 0666);
       Scene::link(scene.shared / "kv.cnf", scene.home / "fifo", kAttacker);
     }},
    {"another user's link to a device", kRoot,
     [](Scene& scene) { Scene::link(scene.shared / "kv.cnf", "/dev/full", kAttacker); }},
    {"another user's link into a non-root victim's home", kVictim,
     [](Scene& scene) { Scene::link(scene.shared / "kv.cnf", scene.file, kAttacker); }},
    {"a trusted link to another user's link in a second shared directory", kRoot,
     [](Scene& scene) {
       const fs::path second = scene.makeDirectory("second", kRoot, 01777);
       Scene::link(second / "hop", scene.file, kAttacker);
       Scene::link(scene.shared / "kv.cnf", second / "hop", kRoot);
     }},
    {"another user's file: a hard link to the victim's", kRoot,
     [](Scene& scene) { fs::create_hard_link(scene.file, scene.shared / "kv.cnf"); }},
    // Links on the way: the kernel's rule is applied to each, not only to the last.
    {"a trusted link through another user's directory link", kRoot,
     [](Scene& scene) {
       Scene::link(scene.shared / "hop", scene.home, kAttacker);
       Scene::link(scene.shared / "kv.cnf", "hop/file", kRoot);
     }},
    {"a non-root victim's link through another user's directory link", kVictim,
     [](Scene& scene) {
       Scene::link(scene.shared / "hop", scene.home, kAttacker);
       Scene::link(scene.shared / "kv.cnf", "hop/file", kVictim);
     }},
    {"a trusted absolute link through another user's link in a second shared directory", kRoot,
     [](Scene& scene) {
       const fs::path second = scene.makeDirectory("second", kRoot, 01777);
       Scene::link(second / "hop", scene.home, kAttacker);
       Scene::link(scene.shared / "kv.cnf", second / "hop" / "file", kRoot);
     }},
    {"a trusted link through a trusted directory link to another user's", kRoot,
     [](Scene& scene) {
       Scene::link(scene.shared / "hop", scene.home, kAttacker);
       Scene::link(scene.shared / "mine", "hop/.", kRoot);
       Scene::link(scene.shared / "kv.cnf", "mine/file", kRoot);
     }},
};

// In a sticky directory everyone may write, a link or file that belongs neither to the
// runner nor to the directory's owner is refused at the open step, whatever the system's
// own protection says, and nothing anywhere changes.
TEST(ConfigFileLinks, AttacksInASharedDirectoryChangeNothing) {
  if (!test::runningAsRoot()) GTEST_SKIP() << "needs files of other users";
  for (const AttackCase& attack : kAttacks) {
    SCOPED_TRACE(attack.what);
    Scene scene;
    attack.plant(scene);
    // The FIFO has a reader, so that a write into it would go through.
    const int reader = ::open((scene.home / "fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const std::string before = scene.state();
    const Outcome outcome = writeAs(attack.runner, scene.shared);
    if (outcome.kind == Outcome::Skipped) GTEST_SKIP() << "cannot become another user";
    ASSERT_EQ(outcome.kind, Outcome::Refused);
    EXPECT_EQ(messageForError(outcome.failure.error), "Path/File access error");
    EXPECT_EQ(outcome.failure.step, WriteStep::Open);
    EXPECT_EQ(scene.state(), before);
    if (reader >= 0) {
      char byte = 0;
      EXPECT_EQ(::read(reader, &byte, 1), 0) << "the FIFO was written";
      ::close(reader);
    }
  }
}

struct TrustedCase {
  const char* what;
  std::function<fs::path(Scene&)> plant;  // the directory to run in
};

// The links the kernel would follow there too: the runner's own, the directory owner's,
// and anyone's in a directory that is not both sticky and writable by everyone.
const TrustedCase kTrusted[] = {
    {"the runner's link in a shared directory",
     [](Scene& scene) {
       Scene::link(scene.shared / "kv.cnf", scene.file, kRoot);
       return scene.shared;
     }},
    {"the directory owner's link in a shared directory",
     [](Scene& scene) {
       const fs::path owned = scene.makeDirectory("owned", kSharer, 01777);
       Scene::link(owned / "kv.cnf", scene.file, kSharer);
       return owned;
     }},
    {"another user's link in a sticky directory only a group may write",
     [](Scene& scene) {
       const fs::path group = scene.makeDirectory("group", kRoot, 01770);
       Scene::link(group / "kv.cnf", scene.file, kAttacker);
       return group;
     }},
    {"another user's link in a directory everyone may write but not sticky",
     [](Scene& scene) {
       const fs::path open = scene.makeDirectory("open", kRoot, 0777);
       Scene::link(open / "kv.cnf", scene.file, kAttacker);
       return open;
     }},
    {"the runner's link through the runner's directory link in a shared directory",
     [](Scene& scene) {
       Scene::link(scene.shared / "mine", scene.home, kRoot);
       Scene::link(scene.shared / "kv.cnf", "mine/./file", kRoot);
       return scene.shared;
     }},
    {"another user's link through their directory link in a directory not shared",
     [](Scene& scene) {
       const fs::path open = scene.makeDirectory("open", kRoot, 0777);
       Scene::link(open / "hop", "../home", kAttacker);
       Scene::link(open / "kv.cnf", "hop/file", kAttacker);
       return open;
     }},
};

TEST(ConfigFileLinks, TrustedLinksAreFollowed) {
  if (!test::runningAsRoot()) GTEST_SKIP() << "needs files of other users";
  for (const TrustedCase& trusted : kTrusted) {
    SCOPED_TRACE(trusted.what);
    Scene scene;
    const fs::path run = trusted.plant(scene);
    const struct stat old = test::statusOf(scene.file);
    const std::set<std::string> names = test::namesIn(run);
    ASSERT_FALSE(test::tryWrite(run).has_value());
    EXPECT_TRUE(fs::is_symlink(run / "kv.cnf"));
    EXPECT_EQ(readFile(scene.file), test::kDistributedFile);
    EXPECT_EQ(test::statusOf(scene.file).st_uid, old.st_uid);
    EXPECT_EQ(test::namesIn(run), names);
    EXPECT_EQ(test::namesIn(scene.home), std::set<std::string>{"file"});
  }
}

// While the name is swapped again and again between a file of the runner's and another
// user's link to the victim, no write ever reaches the victim: the file examined is the
// file opened, never through a link. The victim has a second name, so that a file opened
// through the link would be written in place. A run may be refused, but only at a step
// that keeps the old file.
TEST(ConfigFileLinks, NameSwappedForALinkNeverReachesTheVictim) {
  if (!test::runningAsRoot()) GTEST_SKIP() << "needs a link of another user";
  Scene scene;
  fs::create_hard_link(scene.file, scene.home / "second name");
  test::writeFile(scene.shared / "kv.cnf", "mine\n");
  const fs::path link = scene.shared / ".link";
  std::atomic<bool> writing{true};
  std::thread swapper([&] {
    while (writing) {
      // A write that lands while the link is in place replaces it: plant it again.
      if (!fs::is_symlink(link) && !fs::is_symlink(scene.shared / "kv.cnf")) {
        fs::remove(link);
        Scene::link(link, scene.file, kAttacker);
      }
      ::renameat2(AT_FDCWD, link.c_str(), AT_FDCWD, (scene.shared / "kv.cnf").c_str(),
                  RENAME_EXCHANGE);
    }
  });
  for (int attempt = 0; attempt < 300; ++attempt) {
    const auto failure = test::tryWrite(scene.shared);
    if (failure) {
      EXPECT_TRUE(keepsOldFile(failure->step)) << locationOf(failure->step);
    }
  }
  writing = false;
  swapper.join();
  EXPECT_EQ(readFile(scene.file), kPrecious);
  EXPECT_EQ(test::statusOf(scene.file).st_nlink, 2u);
}

// Runs command in the shell as user and the user's group, with no other groups, through
// util-linux's setpriv; false when that fails.
bool runAsUser(uid_t user, const std::string& command) {
  const std::string id = std::to_string(user);
  const std::string line = "setpriv --reuid=" + id + " --regid=" + id + " --clear-groups sh -c " +
                           test::shellQuote(command) + " >/dev/null 2>&1";
  return std::system(line.c_str()) == 0;
}

// Another user who may write a shared directory cannot take the new file's hidden names
// first: they are random, not derived from the process. Every name of the kind a run of
// this process could once have used is planted there by "nobody", as files and as links
// to the victim's file; the owner's KV.CNF is still replaced, and nothing else changes.
TEST(ConfigFileLinks, HiddenNamesPlantedByAnotherUserAreNoObstacle) {
  if (!test::runningAsRoot()) GTEST_SKIP() << "needs another user";
  Scene scene;
  const fs::path file = scene.shared / "kv.cnf";
  test::writeFile(file, kPrecious);
  const struct stat old = test::statusOf(file);
  const std::string prefix = ".kv-setup-" + std::to_string(::getpid()) + "-";
  const std::string plant = "cd " + test::shellQuote(scene.shared.string()) +
                            " && for n in $(seq 0 63); do if [ $((n % 2)) = 0 ]; then : >" +
                            prefix + "$n; else ln -s " + test::shellQuote(scene.file.string()) +
                            " " + prefix + "$n; fi; done";
  if (!runAsUser(kAttacker, plant)) GTEST_SKIP() << "setpriv cannot run as another user";
  const std::set<std::string> names = test::namesIn(scene.shared);
  ASSERT_EQ(names.size(), 65u);
  ASSERT_EQ(test::statusOf(scene.shared / (prefix + "63")).st_uid, kAttacker);

  const Outcome outcome = writeAs(kRoot, scene.shared);
  ASSERT_EQ(outcome.kind, Outcome::Written);
  EXPECT_EQ(readFile(file), test::kDistributedFile);
  EXPECT_NE(test::statusOf(file).st_ino, old.st_ino);
  EXPECT_EQ(test::namesIn(scene.shared), names);
  for (const std::string& name : names)
    if (name != "kv.cnf") {
      EXPECT_EQ(test::statusOf(scene.shared / name).st_uid, kAttacker) << name;
    }
  EXPECT_EQ(readFile(scene.file), kPrecious);
}

}  // namespace
}  // namespace kv
