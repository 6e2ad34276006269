#pragma once

#include <termios.h>

#include <array>
#include <chrono>
#include <functional>
#include <optional>

#include "console/KeyDecoder.h"
#include "console/Renderer.h"
#include "console/Terminal.h"

namespace kv {

// A system call on the terminal failed; error is its errno.
struct TerminalError {
  int error;
  const char* operation;
};

// What the adapter is given of the world: the descriptors it works on, what the
// environment says about the terminal, and a clock for the escape delay.
struct TerminalSetup {
  int input = 0;
  int output = 1;
  GlyphSet glyphs = GlyphSet::Ascii;
  std::chrono::milliseconds escapeDelay = KeyDecoder::kDefaultEscapeDelay;
  std::function<KeyDecoder::TimePoint()> clock = [] { return std::chrono::steady_clock::now(); };
};

// The terminal in front of the user, driven with termios and ANSI sequences. While
// it runs, the terminal is in raw mode without echo (interrupt keys still work) and
// without autowrap; restore() undoes that in reverse, on every way out. When input
// is not a terminal (scripted mode) every byte is one key, and the end of the input
// ends the run.
class PosixTerminal : public Terminal {
 public:
  explicit PosixTerminal(TerminalSetup setup);
  ~PosixTerminal() override;
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  // Puts the terminal into the program's modes.
  void start();
  // Gives the terminal back as it was; the screen and the cursor position stay. Idempotent.
  void restore() noexcept;

  void present(const Console& screen) override;
  Key pollKey() override;
  Key waitKey() override;
  void discardKeys() override;
  bool isInteractive() const override { return interactive_; }
  void pause(std::chrono::milliseconds duration) override;

 private:
  bool isScripted() const { return !inputIsTerminal_; }
  Key readScriptedKey();
  void readInput(int timeoutMilliseconds);
  int millisecondsUntilDeadline() const;
  void takeSignalWakeUps();
  void suspendAndResume();
  void writeAll(std::string_view bytes);

  TerminalSetup setup_;
  bool inputIsTerminal_;
  bool interactive_;
  int device_;  // the descriptor whose modes are changed, or -1 when none is a terminal
  bool started_ = false;
  termios saved_{};
  std::array<int, 2> wakePipe_{-1, -1};
  KeyDecoder decoder_;
  Renderer renderer_;
  std::optional<Console> shown_;
  std::array<char, 4096> scripted_{};
  std::size_t scriptedStart_ = 0;
  std::size_t scriptedEnd_ = 0;
};

}  // namespace kv
