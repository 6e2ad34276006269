#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <optional>

#include "console/Terminal.h"
#include "posix/TerminalStreams.h"
#include "terminal/KeyDecoder.h"
#include "terminal/Renderer.h"
#include "terminal/ScreenPlacement.h"

namespace kv {

// What the adapter is given of the world: the descriptors it works on, what the
// environment and the terminal's description say about the terminal, and a clock for
// the escape delay.
struct TerminalSetup {
  int input = 0;
  int output = 1;
  GlyphSet glyphs = GlyphSet::Ascii;
  ColourMode colours = ColourMode::Colour;
  TerminalAbilities abilities;
  std::chrono::milliseconds escapeDelay = KeyDecoder::kDefaultEscapeDelay;
  // Whether to ask a terminal at the keyboard if it speaks the keyboard protocol that
  // sends ESCAPE as a sequence of its own, and to switch the protocol on if it does.
  bool asksKeyboardProtocol = true;
  std::function<KeyDecoder::TimePoint()> clock = [] { return std::chrono::steady_clock::now(); };
};

// The terminal in front of the user, driven with termios and ANSI sequences. While
// it runs, the terminal is in raw mode without echo (interrupt keys still work) and
// without autowrap; restore() undoes that in reverse, on every way out. When input
// is not a terminal (scripted mode) every byte is one key, and the end of the input
// ends the run.
//
// Signals reach it through a pipe that the key waits watch: an interrupt, quit,
// terminate or hang-up ends the run (ProgramExit, Interrupted) at the next wait;
// suspend gives the terminal back and stops; continue, a new window size and Ctrl+L
// redraw everything. While the window is too small it shows one line asking for a
// larger one and hands out no keys, keeping the ones typed meanwhile.
//
// With the first frame it asks the terminal whether it speaks the keyboard protocol,
// and switches the protocol on when the answer says so, so that ESCAPE acts at once.
// Nothing waits for the answer. Every way out switches it off again, and a suspend
// too; the resume switches it on without asking again.
class PosixTerminal : public Terminal {
 public:
  explicit PosixTerminal(TerminalSetup setup);
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  // Puts the terminal into the program's modes.
  void start();
  // Gives the terminal back as it was; the screen and the cursor position stay. Idempotent.
  void restore() noexcept { streams_.restore(); }
  // The interrupt, quit, terminate or hang-up signal that asked the run to end, if
  // one has arrived by now.
  std::optional<int> endingSignal() { return streams_.endingSignal(); }

  void present(const Console& screen) override;
  // Shows the screen the run leaves. A window too small for the screen is emptied, as
  // the way out empties the screen, rather than left asking for a larger one.
  void presentLast(const Console& screen);
  // The oldest waiting key, or the empty key at once when none waits: the console's
  // non-blocking read. The program's waits block in waitKey instead; tests use this to
  // see that no key is handed out.
  Key pollKey();
  Key waitKey();
  // The screen itself shows what a wait asks.
  Key waitKey(const KeyRequest&) override { return waitKey(); }
  void discardKeys() override;
  bool isInteractive() const override { return streams_.isInteractive(); }
  void pause(std::chrono::milliseconds duration) override { streams_.pause(duration); }

 private:
  bool isScripted() const { return !streams_.inputIsTerminal(); }
  void show(const Console& screen);
  Key takeKey();
  Key readScriptedKey();
  void fillScripted();
  void readInput(int timeoutMilliseconds);
  // Acts on what a wait came back with; true when bytes were read.
  bool actOn(TerminalStreams::Arrival arrival);
  void takeOver();
  KeyDecoder::TimePoint arrivalTime() const;
  int millisecondsUntilDeadline() const;
  void fitWindow();
  void draw();
  void askKeyboardProtocol();
  void takeAnswers();
  void pushKeyboardProtocol();

  TerminalSetup setup_;
  TerminalStreams streams_;
  KeyDecoder decoder_;
  Renderer renderer_;
  std::optional<Console> shown_;
  std::optional<WindowSize> size_;
  bool tooSmall_ = false;
  // Where the question about the keyboard protocol stands.
  enum class KeyboardProtocol { NotAsked, Asked, Absent, On };
  KeyboardProtocol protocol_;
  std::array<char, 4096> scripted_{};
  std::size_t scriptedStart_ = 0;
  std::size_t scriptedEnd_ = 0;
};

}  // namespace kv
