#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kv::test {

// A virtual X display (Xvfb) of its own, on a display number the server picks, for as
// long as the object lives. Throws std::runtime_error when the server does not start.
class VirtualDisplay {
 public:
  // True when Xvfb, kitty and xdotool are all installed.
  static bool kittyAvailable();

  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // ":N", for DISPLAY.
  const std::string& name() const { return name_; }

 private:
  pid_t server_ = -1;
  std::string name_;
};

// A kitty window on a virtual display that runs a /bin/sh script in directory, with
// Mesa's software renderer, a home of its own and kitty's settings left at their
// defaults; the user's keys come from xdotool. Its screen is read through kitty's
// remote control socket.
class KittyWindow {
 public:
  KittyWindow(const VirtualDisplay& display, const std::filesystem::path& directory,
              const std::string& script);
  ~KittyWindow();
  KittyWindow(const KittyWindow&) = delete;
  KittyWindow& operator=(const KittyWindow&) = delete;

  // The text on the screen, lines ended by line feeds; empty when it cannot be read.
  std::string screenText() const;
  // Waits until the screen shows text; false after the deadline.
  bool waitForText(const std::string& text,
                   std::chrono::seconds deadline = std::chrono::seconds(30)) const;
  // Presses keys by xdotool's names ("Escape", "x", "ctrl+c") into the window.
  bool pressKeys(const std::vector<std::string>& keys) const;

 private:
  std::string xdotool(const std::string& arguments) const;

  std::string display_;
  std::string title_;
  std::filesystem::path home_;
  pid_t kitty_ = -1;
  std::string window_;
};

// Waits until a file appears in directory and has content; its content, or nothing after
// the deadline.
std::string waitForFileContent(const std::filesystem::path& file,
                               std::chrono::seconds deadline = std::chrono::seconds(30));

}  // namespace kv::test
