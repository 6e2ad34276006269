#include "flow/writer/FileSystemFlags.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>

#include "posix/Descriptor.h"

namespace kv {

namespace {

// Whether fd's file has any of wanted, among the attributes its file system reports.
bool hasAttribute(int fd, std::uint64_t wanted) {
  struct statx info {};
  if (retryInterrupted([&] {
        return ::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_TYPE, &info);
      }) != 0)
    return false;
  return (info.stx_attributes & info.stx_attributes_mask & wanted) != 0;
}

}  // namespace

bool keepsEveryName(int directory) {
  return hasAttribute(directory, STATX_ATTR_APPEND | STATX_ATTR_IMMUTABLE);
}

bool isMountedOnItsName(int file) {
  return hasAttribute(file, STATX_ATTR_MOUNT_ROOT);
}

}  // namespace kv
