#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

#include "posix/Descriptor.h"

namespace kv {

// The new KV.CNF, made in the directory of the file it replaces so that it can take that
// file's place in one step. It has no name (O_TMPFILE) until it is put in place, so
// nothing is left behind however the run ends; where the file system cannot make such a
// file, it has a hidden name nobody can guess, removed again unless it was put in place.
class NewConfigFile {
 public:
  // Whether the file may have a hidden name on its way: not in a directory that keeps
  // every name, where that name could never be removed again.
  enum class Naming { UnnamedOrHidden, UnnamedOnly };

  explicit NewConfigFile(int directory) : directory_(directory) {}
  ~NewConfigFile();
  NewConfigFile(const NewConfigFile&) = delete;
  NewConfigFile& operator=(const NewConfigFile&) = delete;

  // Returns 0, or the errno that kept the file from being made; EOPNOTSUPP when only an
  // unnamed file would do and the file system cannot make one.
  int create(mode_t mode, Naming naming);
  int get() const { return file_.get(); }
  // Closes the file, checking for the failure a close can report (FileWriteError, Close).
  void close();
  // Gives the file the name name in the directory: over whatever is there when replace is
  // true, else only while the name is free. Returns 0, or the errno of the refusal.
  int placeAs(const std::string& name, bool replace);

 private:
  int createUnnamed(mode_t mode);
  int createNamed(mode_t mode);
  int takeHiddenName(const std::function<int(const std::string&)>& make);
  int linkUnnamed(const std::string& name);
  int renameNamed(const std::string& name, bool replace);
  void removeName();

  int directory_;
  Descriptor file_;
  // The unnamed file's second descriptor, which outlives the checked close so that the
  // file can still be linked into the directory.
  Descriptor linkable_;
  std::string name_;  // the hidden name, while it has one
};

}  // namespace kv
