#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace kv {

// Owns a file descriptor and closes it when dropped. Where a close can lose written
// data, the owner releases it and checks close() itself.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ~Descriptor() { reset(); }

  int get() const { return fd_; }
  bool isOpen() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

// Repeats a system call that a signal interrupted.
template <typename Call>
auto retryInterrupted(Call call) {
  for (;;) {
    const auto result = call();
    if (result != -1 || errno != EINTR) return result;
  }
}

// Closes fd and returns 0, or the errno of what the close reported, such as a write
// that failed late. On Linux the descriptor is gone even after EINTR, which is no failure.
inline int closeChecked(int fd) {
  return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

}  // namespace kv
