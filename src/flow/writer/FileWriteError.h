#pragma once

#include <string_view>

namespace kv {

// The step of writing KV.CNF that failed; each has its own report location. Up to
// Rename the new file is made beside the old one, which a failure leaves as it was;
// the steps In Place write over the file itself, which may then be changed, as may a
// new file made under its own name where only that leaves nothing behind.
enum class WriteStep {
  Open,        // finding, examining and opening: nothing is changed yet
  Attributes,  // giving the new file the old one's owner, mode and attributes
  Write,
  Sync,
  Close,
  Rename,  // linking or renaming the new file to the name of the old one
  WriteInPlace,
  TruncateInPlace,
  SyncInPlace,
  CloseInPlace,
};

// Thrown by writeConfigFile with the system's errno; turned into the report's
// message in one place (messageForError).
struct FileWriteError {
  WriteStep step;
  int error;
};

// The new file is in place, but the directory that names it could not be flushed to
// disk: error is the system's reason. The write succeeded; the user is told after
// the run rather than given a failure.
struct UnconfirmedWrite {
  int error;
};

// The report's message for an errno, e.g. ENOENT gives "Path not found".
std::string_view messageForError(int error);

// The report's nine-character location of a step, "XXXX:XXXX" in upper-case hex.
std::string_view locationOf(WriteStep step);

// Whether a failure at step leaves an existing KV.CNF exactly as it was. The program tells
// the user through the location alone (the manual page lists which keep the file); this
// stays as the one statement of that promise, which the tests hold every failure to.
bool keepsOldFile(WriteStep step);

}  // namespace kv
