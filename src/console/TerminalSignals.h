#pragma once

#include <termios.h>

#include <string_view>

namespace kv {

// What a signal tells the key loop through the wake-up pipe.
enum class SignalEvent : char { Suspend = 'z', Continue = 'c', Resize = 'w' };

// Where the handlers act: the terminal whose modes are restored, the output that
// gets the restoring bytes (static storage), and the write end of the wake-up pipe.
struct SignalTargets {
  int device;
  int output;
  int wake;
  termios saved;
  std::string_view restoreBytes;
};

// Installs the handlers. Interrupt, quit, terminate and hang-up restore the terminal
// at once and then take their default action; suspend, continue and a window size
// change only write their event to the pipe. One terminal at a time.
void armTerminalSignals(const SignalTargets& targets);
// Puts the previous handlers back.
void disarmTerminalSignals();

}  // namespace kv
