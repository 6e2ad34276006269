#pragma once

#include <cerrno>

namespace kv {

// A system call on the terminal or the process's streams failed; error is its errno,
// which main turns into the line the user sees.
struct SystemError {
  int error;
  const char* operation;
};

// Throws the failure of the system call just made, with its errno.
[[noreturn]] inline void throwSystemError(const char* operation) {
  throw SystemError{errno, operation};
}

}  // namespace kv
