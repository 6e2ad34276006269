#pragma once

namespace kv {

// A system call on the terminal failed; error is its errno.
struct TerminalError {
  int error;
  const char* operation;
};

}  // namespace kv
