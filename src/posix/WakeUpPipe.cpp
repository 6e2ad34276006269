/*
 * Holds the close-on-exec, non-blocking pipe that the handlers write signal numbers into. await
 * polls it beside the input; collect drains it into flags and keeps the first ending signal in
 * ending_.
 */
#include "posix/WakeUpPipe.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "posix/SystemError.h"
#include "posix/TerminalSignals.h"

namespace kv {

WakeUpPipe::~WakeUpPipe() {
  for (const int end : ends_)
    if (end >= 0) ::close(end);
}

void WakeUpPipe::open() {
  if (ends_[0] < 0 && ::pipe2(ends_.data(), O_CLOEXEC | O_NONBLOCK) != 0) throwSystemError("pipe");
}

WakeUpPipe::Ready WakeUpPipe::await(int descriptor, int timeoutMilliseconds) const {
  std::array<pollfd, 2> ready{{{descriptor, POLLIN, 0}, {ends_[0], POLLIN, 0}}};
  if (::poll(ready.data(), ready.size(), timeoutMilliseconds) < 0) {
    if (errno == EINTR) return {};
    throwSystemError("poll");
  }
  // Input counts as ready on hang-up or error too, so the read that follows reports the end or the
  // failure.
  return {(ready[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0, (ready[1].revents & POLLIN) != 0};
}

WakeUpPipe::WakeUps WakeUpPipe::collect() {
  WakeUps wakeUps;
  std::array<char, 32> numbers;
  ssize_t count = 0;
  // The read end is non-blocking, so the loop stops once the pipe is empty instead of waiting.
  while ((count = ::read(ends_[0], numbers.data(), numbers.size())) > 0)
    for (const char number : std::string_view(numbers.data(), static_cast<std::size_t>(count))) {
      switch (eventOf(number)) {
        case SignalEvent::Suspend:
          wakeUps.suspend = true;
          break;
        case SignalEvent::Redraw:
          wakeUps.redraw = true;
          break;
        case SignalEvent::End:
          if (!ending_) ending_ = number;
          break;
      }
    }
  return wakeUps;
}

std::optional<int> WakeUpPipe::endingSignal() {
  // The pipe is drained only while no ending is known and the pipe has been opened.
  if (!ending_ && ends_[0] >= 0) collect();
  return ending_;
}

}  // namespace kv
