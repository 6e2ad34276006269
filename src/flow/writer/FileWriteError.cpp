#include "flow/writer/FileWriteError.h"

#include <cerrno>

namespace kv {

namespace {

struct ErrorMessage {
  int error;
  std::string_view message;
};

// The system's errors sorted into the messages a user of the configuration file knows.
// EAGAIN stands for a lock held by another program.
constexpr ErrorMessage kMessages[] = {
    {ENOENT, "Path not found"},
    {ENOTDIR, "Path not found"},
    {ELOOP, "Path not found"},
    {ENAMETOOLONG, "Path not found"},
    {ESTALE, "Path not found"},
    {EACCES, "Path/File access error"},
    {EPERM, "Path/File access error"},
    {EISDIR, "Path/File access error"},
    {EEXIST, "Path/File access error"},
    {EINVAL, "Path/File access error"},
    {EOPNOTSUPP, "Path/File access error"},
    {EROFS, "Permission denied"},
    {ETXTBSY, "Permission denied"},
    {EAGAIN, "Permission denied"},
    {EWOULDBLOCK, "Permission denied"},
    {EBUSY, "Permission denied"},
    {EMFILE, "Too many files"},
    {ENFILE, "Too many files"},
    {ENOSPC, "Disk full"},
    {EDQUOT, "Disk full"},
    {EFBIG, "Disk full"},
    {ENOMEDIUM, "Disk not ready"},
    {EMEDIUMTYPE, "Disk-media error"},
    {EUCLEAN, "Disk-media error"},
    {ENXIO, "Device unavailable"},
    {ENODEV, "Device unavailable"},
    {ENOTCONN, "Device unavailable"},
    {EPIPE, "Device unavailable"},  // a FIFO whose reader went away
};

constexpr std::string_view kOtherFailure = "Device I/O error";

// Indexed by WriteStep. The old file is kept below 1A2F:0160, and may be changed from there.
constexpr std::string_view kLocations[] = {
    "1A2F:0041",  // Open
    "1A2F:0087",  // Attributes
    "1A2F:00B6",  // Write
    "1A2F:00E3",  // Sync
    "1A2F:0104",  // Close
    "1A2F:0139",  // Rename
    "1A2F:0172",  // WriteInPlace
    "1A2F:0194",  // TruncateInPlace
    "1A2F:01B5",  // SyncInPlace
    "1A2F:01D8",  // CloseInPlace
};

}  // namespace

std::string_view messageForError(int error) {
  for (const ErrorMessage& row : kMessages)
    if (row.error == error) return row.message;
  return kOtherFailure;
}

std::string_view locationOf(WriteStep step) {
  return kLocations[static_cast<int>(step)];
}

bool keepsOldFile(WriteStep step) {
  return step < WriteStep::WriteInPlace;
}

}  // namespace kv
