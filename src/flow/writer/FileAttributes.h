#pragma once

#include <sys/stat.h>

namespace kv {

// Gives the new file open on to everything the user had on the old file open on from,
// whose status is old: owner and group, extended attributes (which also hold POSIX ACLs
// and security labels) and the permission bits, but never set-id bits or file
// capabilities. False when the system does not let this process give all of them, or
// the file system cannot hold them on a new file; the old file is then to be written in
// place, which keeps them. Throws FileWriteError (Attributes) on any other failure.
bool carryAttributes(int from, const struct stat& old, int to);

}  // namespace kv
