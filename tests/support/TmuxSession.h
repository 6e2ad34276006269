#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/VtScreen.h"

namespace kv::test {

// A real terminal for tests: a tmux server on a private socket with one pane of the
// given size, a UTF-8 locale and its own temporary working directory. Tests type into
// the pane and read it back; nothing is shared with other sessions or tests, and
// nothing is left behind.
class TmuxSession {
 public:
  // True when tmux can be run at all.
  static bool available();

  explicit TmuxSession(int columns = kScreenColumns, int rows = kScreenRows);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Runs a /bin/sh command line in the pane, in directory().
  void start(const std::string& command);
  // Presses keys by tmux's names ("Escape", "Enter", "C-c", "Up").
  void pressKeys(const std::vector<std::string>& keys);
  // Types text literally.
  void type(const std::string& text);
  // Types bytes one at a time, gap apart, as a slow link delivers a key press: tmux
  // itself waits between them, so no client's start-up adds to the gaps.
  void typeApart(const std::string& bytes, std::chrono::milliseconds gap);
  // Writes bytes to the pane's terminal, over the screen, as another program would.
  void writeToTerminal(const std::string& bytes);
  // Changes the window's size, as a user dragging its corner.
  void resize(int columns, int rows);

  // The pane as capture-pane -p -e shows it, with its cursor. The capture leaves out
  // the cells at a row's end that were erased rather than written, so their background
  // is not known, unless takeErasedCellsAsDefault() was called.
  VtScreen screen() const;
  // Says that the terminal in the pane erases only in its own background (GNU screen
  // as it comes): the cells the capture leaves out are then known to be in that.
  void takeErasedCellsAsDefault() { erasedCellsDefault_ = true; }
  // The pane's raw capture, for failure messages.
  std::string capture() const;

  // Reads the pane until done holds or the deadline passes; the last screen read.
  VtScreen waitForScreen(const std::function<bool(const VtScreen&)>& done,
                         std::chrono::seconds deadline = std::chrono::seconds(30)) const;
  // Waits until a file appears in directory(); its content, or nothing after the deadline.
  std::optional<std::string> waitForFile(
      const std::string& name, std::chrono::seconds deadline = std::chrono::seconds(30)) const;

  const std::filesystem::path& directory() const { return directory_; }

 private:
  std::string tmux(const std::string& arguments) const;

  int columns_;
  int rows_;
  bool erasedCellsDefault_ = false;
  std::filesystem::path root_;       // removed with everything in it
  std::filesystem::path directory_;  // the pane's working directory, inside root_
  std::string socket_;               // quoted for the shell
};

// Quotes text for /bin/sh.
std::string shellQuote(const std::string& text);

}  // namespace kv::test
