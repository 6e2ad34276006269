#pragma once

#include <termios.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "posix/WakeUpPipe.h"

namespace kv {

// The input and output that one of the program's terminals works on, and what both
// terminals do with them alike: putting the terminal into their modes and giving it back
// (in reverse, on every way out), arming the signal handlers, suspending, and reading
// while watching the signal pipe, so that no wait ever spins. A failing system call
// throws SystemError.
class TerminalStreams {
 public:
  // The terminal's modes while the program runs, made from the ones it had.
  using Modes = termios (*)(termios);
  // What a wait for input came back with.
  enum class Arrival {
    Input,       // bytes were read
    EndOfInput,  // the input ended, or the terminal hung up
    Ending,      // an interrupt, quit, terminate or hang-up asked the run to end
    Resumed,     // the program was suspended and has taken the terminal again
    Redraw,      // a continue or a new window size
    Nothing,     // the time ran out, or an interrupted wait found nothing
  };

  // device is the descriptor whose modes change (-1: none); restoreBytes (static
  // storage) undo on output what the program set up there.
  TerminalStreams(int input, int output, int device, Modes modes, std::string_view restoreBytes);
  ~TerminalStreams();
  TerminalStreams(const TerminalStreams&) = delete;
  TerminalStreams& operator=(const TerminalStreams&) = delete;

  int input() const { return input_; }
  int output() const { return output_; }
  bool inputIsTerminal() const { return inputIsTerminal_; }
  // Both input and output are the terminal itself, not a file or pipe.
  bool isInteractive() const { return interactive_; }

  // Puts the device into the modes and arms the signal handlers. Idempotent.
  void start();
  bool isStarted() const { return started_; }
  // Gives the terminal back as it was. Idempotent.
  void restore() noexcept;
  // The interrupt, quit, terminate or hang-up signal that asked the run to end, if one
  // has arrived by now.
  std::optional<int> endingSignal();
  bool isEnding() const { return wakeUps_.isEnding(); }

  // Blocks until input, a signal or the timeout (milliseconds, -1: none). Input is read
  // into buffer, and count says how much. A suspend gives the terminal back, stops and
  // takes the terminal again before it returns.
  Arrival await(std::span<char> buffer, std::size_t& count, int timeoutMilliseconds);
  // What the signals since the last look ask for, without waiting.
  Arrival takeWakeUps();
  // Writes every byte.
  void write(std::string_view bytes);
  // The bytes that undo on output what the program set up there, from now on and on
  // every way out (static storage).
  void setRestoreBytes(std::string_view bytes);
  // When byte is the terminal's interrupt, quit or suspend character, sends that signal
  // as the terminal's own key does and says so. A terminal that reports keys as
  // sequences sends those keys as bytes rather than raising their signals itself.
  bool sendSignalOfKey(char byte);
  // Waits for duration, as the failure report does before its last key.
  static void pause(std::chrono::milliseconds duration);

 private:
  int input_;
  int output_;
  int device_;
  Modes modes_;
  std::string_view restoreBytes_;
  bool inputIsTerminal_;
  bool interactive_;
  bool started_ = false;
  termios saved_{};
  termios running_{};
  WakeUpPipe wakeUps_;
};

}  // namespace kv
