#pragma once

#include <termios.h>

#include <string_view>

namespace kv {

// Where the handlers act: the terminal whose modes are restored (-1: none), the
// output that gets the restoring bytes (static storage), and the write end of the
// wake-up pipe.
struct SignalTargets {
  int device;
  int output;
  int wake;
  termios saved;
  std::string_view restoreBytes;
};

// What a signal number read from the wake-up pipe asks of the key loop.
enum class SignalEvent { Suspend, Redraw, End };
SignalEvent eventOf(int signal);

// Installs the handlers. Suspend, continue, a window size change, interrupt, quit,
// terminate and hang-up only write their number to the wake-up pipe: the key loop
// acts on them, so none can strike in the middle of writing KV.CNF. A crash (a fault,
// an abort, std::terminate) restores the terminal at once and then goes on as it
// would have. One terminal at a time.
void armTerminalSignals(const SignalTargets& targets);
// Puts the previous handlers back.
void disarmTerminalSignals();

// Changes the restoring bytes while armed (static storage), as when the program has
// switched on one more mode that every way out must undo. Never half seen by a handler.
void setRestoreBytes(std::string_view bytes) noexcept;

// The one routine that gives the terminal back: the restoring bytes, then the saved
// modes. Only async-signal-safe calls; does nothing unless armed, and only once per arming.
void restoreTerminal() noexcept;

// Writes every byte through partial writes, interruptions and a non-blocking
// descriptor; false on any other error. Async-signal-safe.
bool writeAllBytes(int descriptor, std::string_view bytes) noexcept;

// Ends the process with the signal's default action, as it would have ended without
// the handlers, so a calling shell sees 128 + signal.
[[noreturn]] void endBySignal(int signal);

}  // namespace kv
