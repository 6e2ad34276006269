#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TemporaryDirectory.h"
#include "support/TmuxSession.h"

namespace kv::test {

// Runs command in the shell; true when it succeeds. output gets what it printed.
inline bool runCommand(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return false;
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) output += buffer.data();
  return ::pclose(pipe) == 0;
}

// A file system of a test's own: an ext4 image mounted through a loop device, where the
// flags chattr sets work. Unmounted when dropped. Where it cannot be made (not root, no
// mkfs.ext4, no loop devices, mounts refused), whyNot() says why.
class LoopFileSystem {
 public:
  LoopFileSystem() {
    if (::geteuid() != 0) {
      whyNot_ = "needs root to mount a file system";
      return;
    }
    const std::filesystem::path image = place_.path() / "image";
    root_ = place_.path() / "mount";
    std::filesystem::create_directory(root_);
    std::ofstream{image};
    std::filesystem::resize_file(image, 8 << 20);
    std::string output;
    if (!runCommand("mkfs.ext4 -q -F " + shellQuote(image.string()), output)) {
      whyNot_ = "cannot make an ext4 image (e2fsprogs' mkfs.ext4): " + output;
      return;
    }
    if (!runCommand(
            "mount -o loop " + shellQuote(image.string()) + " " + shellQuote(root_.string()),
            output)) {
      whyNot_ = "cannot mount an image through a loop device: " + output;
      return;
    }
    mounted_ = true;
  }
  ~LoopFileSystem() {
    if (mounted_ && ::umount2(root_.c_str(), 0) != 0) ::umount2(root_.c_str(), MNT_DETACH);
  }
  LoopFileSystem(const LoopFileSystem&) = delete;
  LoopFileSystem& operator=(const LoopFileSystem&) = delete;

  const std::string& whyNot() const { return whyNot_; }
  const std::filesystem::path& root() const { return root_; }

 private:
  TemporaryDirectory place_;  // holds the image and the mount point; outlives the mount
  std::filesystem::path root_;
  bool mounted_ = false;
  std::string whyNot_;
};

// The file from mounted on the file onto, as mount --bind does (read-only if asked), as
// containers receive their configuration files. Unmounted when dropped; where the
// system refuses, whyNot() says why.
class BindMount {
 public:
  BindMount(const std::filesystem::path& from, const std::filesystem::path& onto, bool readOnly)
      : onto_(onto) {
    if (::mount(from.c_str(), onto.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      whyNot_ = std::string("cannot bind-mount a file: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
    if (readOnly &&
        ::mount(nullptr, onto.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      whyNot_ = std::string("cannot make a bind mount read-only: ") + std::strerror(errno);
  }
  ~BindMount() {
    if (mounted_ && ::umount2(onto_.c_str(), 0) != 0) ::umount2(onto_.c_str(), MNT_DETACH);
  }
  BindMount(const BindMount&) = delete;
  BindMount& operator=(const BindMount&) = delete;

  const std::string& whyNot() const { return whyNot_; }

 private:
  std::filesystem::path onto_;
  bool mounted_ = false;
  std::string whyNot_;
};

}  // namespace kv::test
