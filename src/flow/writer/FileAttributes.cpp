#include "flow/writer/FileAttributes.h"

#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "flow/writer/FileWriteError.h"
#include "posix/Descriptor.h"

namespace kv {

namespace {

[[noreturn]] void fail(int error) {
  throw FileWriteError{WriteStep::Attributes, error};
}

// Set-user-ID and set-group-ID are not kept: they mean nothing on a data file, and the
// kernel drops them on any write for a reason. File capabilities go the same way.
constexpr mode_t kKeptModeBits = 01777;
constexpr char kCapabilities[] = "security.capability";

// The file system cannot hold this at all: a FAT or FUSE mount without owners or modes,
// or an owner that does not exist inside a container's user namespace (EINVAL).
bool cannotHold(int error) {
  return error == ENOSYS || error == EOPNOTSUPP || error == EINVAL;
}

// This process may not give the attribute, or the file system cannot hold it.
bool isRefusal(int error) {
  return error == EPERM || error == EACCES || error == E2BIG || cannotHold(error);
}

// Fills into the way the attribute calls work: read(nullptr, 0) tells the size, then
// read(buffer, size) reads. Tried again while the value grows in between; -1 and errno
// on failure.
template <typename Read>
ssize_t readSized(std::string& into, Read read) {
  constexpr int kAttempts = 4;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const ssize_t size = retryInterrupted([&] { return read(nullptr, 0); });
    if (size < 0) return size;
    into.resize(static_cast<std::size_t>(size));
    const ssize_t got = retryInterrupted([&] { return read(into.data(), into.size()); });
    if (got >= 0) into.resize(static_cast<std::size_t>(got));
    if (got >= 0 || errno != ERANGE) return got;
  }
  errno = ERANGE;
  return -1;
}

// The names of fd's extended attributes, but the file capabilities; none where the file
// system keeps none.
std::vector<std::string> attributeNames(int fd) {
  std::string list;
  if (readSized(list, [&](char* buffer, std::size_t size) {
        return ::flistxattr(fd, buffer, size);
      }) < 0) {
    if (cannotHold(errno)) return {};
    fail(errno);
  }
  std::vector<std::string> names;
  for (std::size_t start = 0; start < list.size();) {
    const std::size_t end = list.find('\0', start);
    std::string name(list, start, end - start);
    if (name != kCapabilities) names.push_back(std::move(name));
    start = end == std::string::npos ? list.size() : end + 1;
  }
  return names;
}

// Copies one attribute; false when refused.
bool copyAttribute(int from, int to, const std::string& name) {
  std::string value;
  if (readSized(value, [&](char* buffer, std::size_t size) {
        return ::fgetxattr(from, name.c_str(), buffer, size);
      }) < 0) {
    if (errno == ENODATA) return true;  // removed meanwhile: nothing to keep
    if (isRefusal(errno)) return false;
    fail(errno);
  }
  if (retryInterrupted(
          [&] { return ::fsetxattr(to, name.c_str(), value.data(), value.size(), 0); }) == 0)
    return true;
  if (isRefusal(errno)) return false;
  fail(errno);
}

// Removes an attribute the new file got by itself (such as an ACL from the directory's
// default) that the old file did not have; false when refused.
bool removeAttribute(int to, const std::string& name) {
  if (retryInterrupted([&] { return ::fremovexattr(to, name.c_str()); }) == 0 || errno == ENODATA)
    return true;
  if (isRefusal(errno)) return false;
  fail(errno);
}

bool copyExtendedAttributes(int from, int to) {
  const std::vector<std::string> kept = attributeNames(from);
  for (const std::string& name : kept)
    if (!copyAttribute(from, to, name)) return false;
  for (const std::string& name : attributeNames(to))
    if (std::find(kept.begin(), kept.end(), name) == kept.end() && !removeAttribute(to, name))
      return false;
  return true;
}

// Owner and group first: a change of owner drops attributes. Where the file system cannot
// hold an owner, the old file had none of its own to keep; what the new file got instead
// is checked with the mode.
bool keepOwner(int to, const struct stat& old) {
  if (retryInterrupted([&] { return ::fchown(to, old.st_uid, old.st_gid); }) == 0) return true;
  if (errno == EPERM) return false;
  if (cannotHold(errno)) return true;
  fail(errno);
}

// The bits last, since an ACL sets the group bits. The system may change or keep bits
// without saying so (a FAT mount's fixed mode), so the result is checked: where the new
// file did not get all the old one had, the old one is written in place.
bool keepMode(int to, const struct stat& old) {
  const mode_t mode = old.st_mode & kKeptModeBits;
  if (retryInterrupted([&] { return ::fchmod(to, mode); }) != 0) {
    if (errno == EPERM) return false;
    if (!cannotHold(errno)) fail(errno);
  }
  struct stat now {};
  if (retryInterrupted([&] { return ::fstat(to, &now); }) != 0) fail(errno);
  return (now.st_mode & 07777) == mode && now.st_uid == old.st_uid && now.st_gid == old.st_gid;
}

}  // namespace

bool carryAttributes(int from, const struct stat& old, int to) {
  return keepOwner(to, old) && copyExtendedAttributes(from, to) && keepMode(to, old);
}

}  // namespace kv
