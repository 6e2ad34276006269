#include "flow/ConfigFileTarget.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>

#include <array>
#include <string_view>

#include "flow/FileWriteError.h"

namespace kv {

namespace {

constexpr std::string_view kFileName = "kv.cnf";
// The kernel's own limit on links followed in one path.
constexpr int kMaxLinks = 40;

[[noreturn]] void failToOpen(int error) {
  throw FileWriteError{WriteStep::Open, error};
}

Descriptor openDirectory(int at, const char* path) {
  const int fd =
      retryInterrupted([&] { return ::openat(at, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (fd < 0) failToOpen(errno);
  return Descriptor(fd);
}

char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

// "kv.cnf" itself wins; among other spellings the smallest name, so the choice
// does not depend on the order of the directory.
std::string findConfigName(int directory) {
  const int listing = ::dup(directory);
  if (listing < 0) failToOpen(errno);
  DIR* entries = ::fdopendir(listing);
  if (entries == nullptr) {
    const int error = errno;
    ::close(listing);
    if (error == EMFILE || error == ENFILE || error == ENOMEM) failToOpen(error);
    return std::string(kFileName);  // an unreadable directory can still take the file
  }
  std::string found;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view name = entry->d_name;
    if (name == kFileName) {
      found = name;
      break;
    }
    if (equalsIgnoringCase(name, kFileName) && (found.empty() || name < found)) found = name;
  }
  ::closedir(entries);
  return found.empty() ? std::string(kFileName) : found;
}

bool isSymbolicLink(int directory, const std::string& name) {
  struct stat info {};
  return ::fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISLNK(info.st_mode);
}

std::string readLink(int directory, const std::string& name) {
  std::array<char, PATH_MAX> buffer{};
  const ssize_t length = ::readlinkat(directory, name.c_str(), buffer.data(), buffer.size());
  if (length < 0) failToOpen(errno);
  if (static_cast<std::size_t>(length) == buffer.size()) failToOpen(ENAMETOOLONG);
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// Moves target one link further: to the directory and name the link points at.
void followLink(ConfigFileTarget& target) {
  const std::string link = readLink(target.directory.get(), target.name);
  const std::size_t slash = link.rfind('/');
  if (slash != std::string::npos) {
    const std::string parent = link.substr(0, slash + 1);
    target.directory = openDirectory(target.directory.get(), parent.c_str());
  }
  const std::string_view name =
      std::string_view(link).substr(slash == std::string::npos ? 0 : slash + 1);
  target.name.assign(name.empty() ? "." : name);  // a link to "dir/" names a directory
}

}  // namespace

ConfigFileTarget locateConfigFile(const std::filesystem::path& directory) {
  ConfigFileTarget target{openDirectory(AT_FDCWD, directory.c_str()), {}};
  target.name = findConfigName(target.directory.get());
  for (int links = 0; isSymbolicLink(target.directory.get(), target.name); ++links) {
    if (links == kMaxLinks) failToOpen(ELOOP);
    followLink(target);
  }
  return target;
}

}  // namespace kv
