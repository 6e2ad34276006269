#pragma once

#include <termios.h>

#include <array>
#include <optional>

#include "console/LineDevice.h"
#include "console/LineSplitter.h"
#include "console/WakeUpPipe.h"

namespace kv {

// Plain mode on the process's descriptors. While it runs, an input terminal is in
// canonical mode with echo on, so the user's own line editing, screen reader and
// interrupt keys work; restore() gives the modes back. The lines said go out as they
// are, never an escape sequence.
//
// Signals reach it through a pipe as they reach the full-screen terminal: an
// interrupt, quit, terminate or hang-up ends the run (ProgramExit, Interrupted) while a
// line is awaited; suspend gives the terminal back and stops. A failing system call
// throws TerminalError.
class PosixLineDevice : public LineDevice {
 public:
  PosixLineDevice(int input, int output);
  ~PosixLineDevice() override;
  PosixLineDevice(const PosixLineDevice&) = delete;
  PosixLineDevice& operator=(const PosixLineDevice&) = delete;

  void start();
  // Gives the terminal's modes back. Idempotent.
  void restore() noexcept;
  // The interrupt, quit, terminate or hang-up signal that asked the run to end, if one
  // has arrived by now.
  std::optional<int> endingSignal();

  std::optional<AnswerLine> readLine() override;
  void write(std::string_view lines) override;
  void discardInput() override;
  bool isInteractive() const override { return interactive_; }
  void pause(std::chrono::milliseconds duration) override;

 private:
  bool readMore();
  void takeWakeUps();
  void suspendAndResume();

  int input_;
  int output_;
  bool inputIsTerminal_;
  bool interactive_;
  bool started_ = false;
  bool ended_ = false;  // the input has ended: a terminal's Ctrl+D counts once for all
  termios saved_{};
  WakeUpPipe wakeUps_;
  std::array<char, 4096> bytes_{};
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  LineSplitter splitter_;
};

}  // namespace kv
