#pragma once

#include <array>
#include <optional>

#include "plain/LineDevice.h"
#include "plain/LineSplitter.h"
#include "posix/TerminalStreams.h"

namespace kv {

// Plain mode on the process's descriptors. While it runs, an input terminal is in
// canonical mode with echo on, so the user's own line editing, screen reader and
// interrupt keys work; restore() gives the modes back. The lines said go out as they
// are, never an escape sequence.
//
// Signals reach it through a pipe as they reach the full-screen terminal: an
// interrupt, quit, terminate or hang-up ends the run (ProgramExit, Interrupted) while a
// line is awaited; suspend gives the terminal back and stops, and once the program has
// it again the wait for a line says so (Resumed). A failing system call throws
// SystemError.
class PosixLineDevice : public LineDevice {
 public:
  PosixLineDevice(int input, int output);
  PosixLineDevice(const PosixLineDevice&) = delete;
  PosixLineDevice& operator=(const PosixLineDevice&) = delete;

  void start() { streams_.start(); }
  // Gives the terminal's modes back. Idempotent.
  void restore() noexcept { streams_.restore(); }
  // The interrupt, quit, terminate or hang-up signal that asked the run to end, if one
  // has arrived by now.
  std::optional<int> endingSignal() { return streams_.endingSignal(); }

  LineArrival readLine() override;
  void write(std::string_view text) override;
  void discardInput() override;
  bool isInteractive() const override { return streams_.isInteractive(); }
  // The input is a terminal, where a user can answer a question again.
  bool inputIsTerminal() const { return streams_.inputIsTerminal(); }
  int columns() const override;
  void pause(std::chrono::milliseconds duration) override { streams_.pause(duration); }

 private:
  TerminalStreams::Arrival readMore();
  LineArrival givenLine();

  TerminalStreams streams_;
  bool ended_ = false;  // the input has ended: a terminal's Ctrl+D counts once for all
  std::array<char, 4096> bytes_{};
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  LineSplitter splitter_;
  bool lineGiven_ = false;  // the splitter holds the line last given: forget it first
};

}  // namespace kv
