#include "flow/writer/ConfigFileTarget.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "flow/writer/FileWriteError.h"

namespace kv {

namespace {

constexpr std::string_view kFileName = "kv.cnf";
// The kernel's own limit on links followed in one path.
constexpr int kMaxLinks = 40;

[[noreturn]] void failToOpen(int error) {
  throw FileWriteError{WriteStep::Open, error};
}

// Opened for lookups only: search permission is all a plain open needs of it.
Descriptor openDirectory(int at, const char* path) {
  const int fd =
      retryInterrupted([&] { return ::openat(at, path, O_PATH | O_DIRECTORY | O_CLOEXEC); });
  if (fd < 0) failToOpen(errno);
  return Descriptor(fd);
}

struct stat statOf(int fd) {
  struct stat info {};
  if (retryInterrupted([&] { return ::fstat(fd, &info); }) != 0) failToOpen(errno);
  return info;
}

// A directory that was removed while open (such as the working directory) takes no new
// file; said here, since an unnamed file's refusal would not say why.
struct stat directoryStatOf(int fd) {
  const struct stat info = statOf(fd);
  if (info.st_nlink == 0) failToOpen(ENOENT);
  return info;
}

// What stands under name, not following a link; nothing when the name is free. Any
// other failure ends the write: guessing could put a second file beside KV.CNF.
std::optional<struct stat> examine(int directory, const std::string& name) {
  struct stat info {};
  if (retryInterrupted(
          [&] { return ::fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW); }) == 0)
    return info;
  if (errno == ENOENT) return std::nullopt;
  failToOpen(errno);
}

// "kv.cnf" with the letters whose bit in lowerCase is clear in capitals; the first
// letter is the highest of the five bits, so counting up goes in the order of names.
std::string spelling(unsigned lowerCase) {
  std::string name(kFileName);
  int bit = 4;
  for (char& c : name) {
    if (c == '.') continue;
    if ((lowerCase >> bit & 1u) == 0) c = static_cast<char>(c & ~0x20);
    --bit;
  }
  return name;
}

// Names target's file: "kv.cnf" itself wins; among other spellings the smallest name.
// Looked up name by name, not listed, so a directory the user may not read still finds
// its file.
void findConfigName(ConfigFileTarget& target) {
  constexpr unsigned kAllSmall = 31;
  target.name = kFileName;
  target.examined = examine(target.directory.get(), target.name);
  for (unsigned lowerCase = 0; lowerCase < kAllSmall && !target.examined; ++lowerCase) {
    std::string name = spelling(lowerCase);
    target.examined = examine(target.directory.get(), name);
    if (target.examined) target.name = std::move(name);
  }
}

// In a sticky directory that everyone may write, the kernel follows a link or opens an
// existing file only when it belongs to the caller or to the directory's owner
// (fs.protected_symlinks, fs.protected_regular). Anyone else's is refused, whatever
// the system's own setting, since this program resolves names by hand.
bool isTrustedIn(const struct stat& directory, uid_t owner) {
  const bool shared = (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
  return !shared || owner == ::geteuid() || owner == directory.st_uid;
}

// The text of the link open at fd (O_PATH), whose status is link, found in a directory
// whose status is directory; refused where the rule above would not follow it. Read from
// the link itself, so that its owner and its text belong to the same link even if the
// name is swapped meanwhile. Counts the link against the kernel's limit.
std::string followedLinkText(int fd, const struct stat& link, const struct stat& directory,
                             int& links) {
  if (++links > kMaxLinks) failToOpen(ELOOP);
  if (!isTrustedIn(directory, link.st_uid)) failToOpen(EACCES);
  std::array<char, PATH_MAX> buffer{};
  const ssize_t length =
      retryInterrupted([&] { return ::readlinkat(fd, "", buffer.data(), buffer.size()); });
  if (length < 0) failToOpen(errno);
  if (static_cast<std::size_t>(length) == buffer.size()) failToOpen(ENAMETOOLONG);
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// A directory reached by hand, with its status for the rule above.
struct Place {
  Descriptor directory;
  struct stat info {};
};

Place walk(Place from, std::string_view path, int& links);

// Into the directory named name in from. A link there is followed by the same rule as a
// link named KV.CNF, so that a link planted on the way cannot lead the write elsewhere.
Place step(Place from, const std::string& name, int& links) {
  const int fd = retryInterrupted([&] {
    return ::openat(from.directory.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  });
  if (fd < 0) failToOpen(errno);
  Descriptor opened(fd);
  const struct stat info = statOf(fd);
  if (S_ISDIR(info.st_mode)) return {std::move(opened), info};
  if (!S_ISLNK(info.st_mode)) failToOpen(ENOTDIR);
  const std::string text = followedLinkText(fd, info, from.info, links);
  return walk(std::move(from), text, links);
}

// Follows path from from one name at a time, as the kernel would, to a directory.
Place walk(Place from, std::string_view path, int& links) {
  if (path.starts_with('/')) {
    Descriptor root = openDirectory(AT_FDCWD, "/");
    const struct stat info = statOf(root.get());
    from = {std::move(root), info};
  }
  for (std::size_t start = 0; start < path.size();) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string name(path.substr(start, slash - start));
    if (!name.empty() && name != ".") from = step(std::move(from), name, links);
    start = slash + 1;
  }
  return from;
}

// The link named target.name, opened itself.
std::string readLinkAtName(const ConfigFileTarget& target, int& links) {
  const int fd = retryInterrupted([&] {
    return ::openat(target.directory.get(), target.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  });
  if (fd < 0) failToOpen(errno);
  const Descriptor link(fd);
  const struct stat info = statOf(fd);
  if (!S_ISLNK(info.st_mode)) failToOpen(EACCES);  // swapped since it was examined
  return followedLinkText(fd, info, target.directoryInfo, links);
}

// Moves target one link further: to the directory and name the link points at.
void followLink(ConfigFileTarget& target, int& links) {
  const std::string link = readLinkAtName(target, links);
  const std::size_t slash = link.rfind('/');
  if (slash != std::string::npos) {
    Place reached = walk({std::move(target.directory), target.directoryInfo},
                         std::string_view(link).substr(0, slash + 1), links);
    target.directory = std::move(reached.directory);
    target.directoryInfo = directoryStatOf(target.directory.get());
  }
  const std::string_view name =
      std::string_view(link).substr(slash == std::string::npos ? 0 : slash + 1);
  target.name.assign(name.empty() ? "." : name);  // a link to "dir/" names a directory
  target.examined = examine(target.directory.get(), target.name);
}

}  // namespace

ConfigFileTarget locateConfigFile(const std::filesystem::path& directory, const std::string& name) {
  ConfigFileTarget target;
  target.directory = openDirectory(AT_FDCWD, directory.c_str());
  target.directoryInfo = directoryStatOf(target.directory.get());
  if (name.empty()) {
    findConfigName(target);
  } else {
    target.name = name;
    target.examined = examine(target.directory.get(), target.name);
  }
  int links = 0;
  while (target.examined && S_ISLNK(target.examined->st_mode)) followLink(target, links);
  if (target.examined && !isTrustedIn(target.directoryInfo, target.examined->st_uid))
    failToOpen(EACCES);
  return target;
}

std::optional<std::string> existingConfigName(const std::filesystem::path& directory) {
  ConfigFileTarget target;
  target.directory = openDirectory(AT_FDCWD, directory.c_str());
  findConfigName(target);
  if (!target.examined) return std::nullopt;
  return target.name;
}

}  // namespace kv
