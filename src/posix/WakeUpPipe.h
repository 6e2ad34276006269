#pragma once

#include <array>
#include <optional>

namespace kv {

// The pipe the signal handlers write their numbers to, and what the waits for input make
// of them. Both terminals, the full screen and plain lines, wait on it beside their input,
// so a signal is acted on in the loop, never inside a handler.
class WakeUpPipe {
 public:
  // What the signals since the last look asked for.
  struct WakeUps {
    bool suspend = false;
    bool redraw = false;  // a continue or a new window size
  };
  // What a wait found.
  struct Ready {
    bool input = false;
    bool wakeUp = false;
  };

  WakeUpPipe() = default;
  ~WakeUpPipe();
  WakeUpPipe(const WakeUpPipe&) = delete;
  WakeUpPipe& operator=(const WakeUpPipe&) = delete;

  // Makes the pipe, once. Throws SystemError.
  void open();
  int writeEnd() const { return ends_[1]; }
  // Blocks in poll() until input waits on descriptor, a signal has written to the pipe or
  // the timeout (milliseconds, -1: none) has passed, so a waiting program uses no
  // processor time. An interrupted poll finds nothing. Throws SystemError.
  Ready await(int descriptor, int timeoutMilliseconds) const;
  // Empties the pipe. The first signal that asked the run to end is kept.
  WakeUps collect();
  // The interrupt, quit, terminate or hang-up signal that asked the run to end, if one
  // has arrived by now.
  std::optional<int> endingSignal();
  bool isEnding() const { return ending_.has_value(); }

 private:
  std::array<int, 2> ends_{-1, -1};
  std::optional<int> ending_;
};

}  // namespace kv
