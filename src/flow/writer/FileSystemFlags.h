#pragma once

namespace kv {

// What the file system tells of an open file (an O_PATH descriptor will do). Each is
// false where the system cannot tell, and the step that relies on it then finds out by
// its refusal.

// The directory keeps every name once made (append-only or immutable, as chattr sets):
// a name there can be neither renamed over another nor removed again.
bool keepsEveryName(int directory);

// The file is mounted on its name (a bind mount, as containers receive their
// configuration files), so no other file can be renamed over it.
bool isMountedOnItsName(int file);

}  // namespace kv
