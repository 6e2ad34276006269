/*
 * Runs PosixTerminal over two kinds of device: pipes, where each byte read is one key and the end
 * of the input ends the run, and a pseudo-terminal pair, where byte sequences are decoded into
 * keys and the terminal modes are changed while running and put back after. Each test builds a
 * TerminalSetup from its fixture, constructs the terminal and calls start() before any key is
 * read. Tests that run the whole program hand the terminal to a Session and runProgram, then
 * compare the bytes drawn, fed through a VtScreen, with the Console model, or compare the KV.CNF
 * written with one from a ScriptedTerminal run.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "flow/Driver.h"
#include "posix/Descriptor.h"
#include "support/AdapterSetup.h"
#include "support/PseudoTerminalPair.h"
#include "support/ScriptedTerminal.h"
#include "support/TemporaryDirectory.h"
#include "support/VtScreen.h"
#include "terminal/PosixTerminal.h"

namespace kv {
namespace {

using namespace std::chrono_literals;
using test::readAvailable;

// A fatal assertion in a void helper only leaves the helper, so a short write is recorded as a
// failure and the calling test goes on.
void writeBytes(int descriptor, std::string_view bytes) {
  ASSERT_EQ(::write(descriptor, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// Keyboard and screen as pipes: the scripted mode.
class ScriptedPipes : public testing::Test {
 protected:
  // The terminal reads keys from keysIn, which the test fills through keysOut; it draws to
  // screenOut, and the test reads that back from screenIn. The screen pipe is enlarged because the
  // whole-run test reads the output only after runProgram returns, with nothing reading meanwhile.
  void SetUp() override {
    std::array<int, 2> keys{}, screen{};
    ASSERT_EQ(::pipe(keys.data()), 0);
    ASSERT_EQ(::pipe(screen.data()), 0);
    keysIn.reset(keys[0]);
    keysOut.reset(keys[1]);
    screenIn.reset(screen[0]);
    screenOut.reset(screen[1]);
    ::fcntl(screenOut.get(), F_SETPIPE_SZ, 1 << 20);
  }
  TerminalSetup setup() const {
    TerminalSetup setup;
    setup.input = keysIn.get();
    setup.output = screenOut.get();
    setup.glyphs = GlyphSet::Utf8;
    return setup;
  }

  Descriptor keysIn, keysOut, screenIn, screenOut;
};

// On pipes nothing is decoded: the up-arrow sequence and DEL arrive as five single bytes, whether
// asked for by waitKey or pollKey. Resetting keysOut beforehand is what gives an end of input
// after the fifth byte, and that end is thrown as ProgramExit with InputExhausted.
TEST_F(ScriptedPipes, EveryByteIsOneKeyUntilTheInputEnds) {
  writeBytes(keysOut.get(), "\x1b[A\x7f\r");
  keysOut.reset();
  PosixTerminal terminal(setup());
  terminal.start();
  EXPECT_FALSE(terminal.isInteractive());
  EXPECT_EQ(terminal.waitKey(), "\x1b");
  EXPECT_EQ(terminal.pollKey(), "[");
  EXPECT_EQ(terminal.waitKey(), "A");
  EXPECT_EQ(terminal.pollKey(), "\x7f");
  EXPECT_EQ(terminal.waitKey(), "\r");
  try {
    terminal.pollKey();
    FAIL() << "the end of the input must end the run";
  } catch (const ProgramExit& end) {
    EXPECT_EQ(end.reason, ExitReason::InputExhausted);
  }
}

// Keys already read from a file or pipe give way to a signal, as typed keys do.
TEST_F(ScriptedPipes, SignalEndsTheRunBeforeTheKeysAlreadyRead) {
  // keysOut stays open and two RETURNs are still waiting, yet after the signal the next waitKey
  // must throw Interrupted instead of handing them out, and endingSignal reports SIGTERM.
  writeBytes(keysOut.get(), "\r\r\r");
  PosixTerminal terminal(setup());
  terminal.start();
  EXPECT_EQ(terminal.waitKey(), "\r");
  ASSERT_EQ(::raise(SIGTERM), 0);
  try {
    terminal.waitKey();
    ADD_FAILURE() << "the signal must end the run";
  } catch (const ProgramExit& end) {
    EXPECT_EQ(end.reason, ExitReason::Interrupted);
  }
  EXPECT_EQ(terminal.endingSignal(), SIGTERM);
}

// A lone ESCAPE at the first page ends the run with Restored. The output starts by turning
// autowrap off and ends with exactly one restoring sequence; find equal to the last position
// proves the second restore wrote nothing more.
TEST_F(ScriptedPipes, WholeRunDrawsAndRestoresTheOutput) {
  writeBytes(keysOut.get(), "\x1b");
  keysOut.reset();
  PosixTerminal terminal(setup());
  terminal.start();
  Session session(terminal, ::testing::TempDir());
  EXPECT_EQ(runProgram(session), ExitReason::Restored);
  terminal.present(session.console);
  terminal.restore();
  terminal.restore();  // a second restore adds nothing

  const std::string output = readAvailable(screenIn.get());
  EXPECT_EQ(output.rfind("\x1b[?7l", 0), 0u);
  const std::string restoring = "\x1b[?7h\x1b[0m\x1b[?25h";
  ASSERT_GE(output.size(), restoring.size());
  EXPECT_EQ(output.substr(output.size() - restoring.size()), restoring);
  EXPECT_EQ(output.find(restoring), output.size() - restoring.size());

  // Replaying every byte must rebuild the console cell for cell, with the cursor at its visible
  // place and without a single line scrolled.
  test::VtScreen shown;
  shown.feed(output);
  EXPECT_EQ(test::differences(shown, session.console), "");
  EXPECT_EQ(shown.cursorRow(), session.console.visibleRow());
  EXPECT_EQ(shown.cursorColumn(), session.console.visibleColumn());
  EXPECT_TRUE(shown.autowrap());
  EXPECT_EQ(shown.scrolledLines, 0);
}

// A pseudo-terminal: the keyboard and screen of an interactive run.
class PseudoTerminal : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(pty.isOpen()); }
  TerminalSetup setup() const { return test::adapterSetup(pty, GlyphSet::Ascii); }

  test::PseudoTerminalPair pty;
};

// ECHO and ICANON are off while running, but ISIG stays on so interrupt keys still raise signals,
// and OPOST is off so line feeds go out untranslated.
TEST_F(PseudoTerminal, RawWithoutEchoButInterruptsWhileRunning) {
  PosixTerminal terminal(setup());
  terminal.start();
  EXPECT_TRUE(terminal.isInteractive());
  const termios running = pty.modes();
  EXPECT_EQ(running.c_lflag & (ECHO | ICANON), 0u);
  EXPECT_NE(running.c_lflag & ISIG, 0u);
  EXPECT_EQ(running.c_oflag & OPOST, 0u);
  EXPECT_EQ(readAvailable(pty.user()), "\x1b[?7l");

  terminal.restore();
  const termios after = pty.modes();
  EXPECT_EQ(after.c_lflag, pty.original().c_lflag);
  EXPECT_EQ(after.c_iflag, pty.original().c_iflag);
  EXPECT_EQ(after.c_oflag, pty.original().c_oflag);
  EXPECT_EQ(readAvailable(pty.user()), "\x1b[?7h\x1b[0m\x1b[?25h");
}

// Unlike on pipes, the up-arrow sequence becomes the single key "\0H" and DEL becomes "\b"; with
// nothing typed, pollKey returns "" instead of blocking.
TEST_F(PseudoTerminal, KeysAreDecodedAndALoneEscapeArrives) {
  PosixTerminal terminal(setup());
  terminal.start();
  EXPECT_EQ(terminal.pollKey(), "");
  writeBytes(pty.user(), "\x1b[Ax\x7f\r");
  EXPECT_EQ(terminal.waitKey(), std::string("\0\x48", 2));
  EXPECT_EQ(terminal.waitKey(), "x");
  EXPECT_EQ(terminal.waitKey(), "\b");
  EXPECT_EQ(terminal.waitKey(), "\r");
  writeBytes(pty.user(), "\x1b");
  EXPECT_EQ(terminal.waitKey(), "\x1b");
}

// Blocks until what was typed can be read on the program's side of the terminal.
void awaitTyped(int terminal) {
  // Waits up to 5000 ms for the typed bytes to reach the program's side, so a pollKey after it is
  // sure to find them.
  pollfd ready{terminal, POLLIN, 0};
  ASSERT_EQ(::poll(&ready, 1, 5000), 1);
}

// On a busy machine the program may look at the keyboard only after a key's time has
// run out: bytes the terminal had sent meanwhile still join the key they follow, and
// only an ESC that nothing followed is ESCAPE.
TEST_F(PseudoTerminal, BytesFoundLateStillJoinTheKeyTheyFollow) {
  // The clock only moves when the test adds to now, so the 80 ms escape delay runs out only at
  // each "now += 500ms". ESC alone first gives ""; "[A" then arrives before the clock moves, and
  // after 500 ms the three bytes still make Up. A second ESC with nothing after it gives "" and
  // then, 500 ms on, ESCAPE.
  KeyDecoder::TimePoint now{};
  TerminalSetup slow = setup();
  slow.escapeDelay = 80ms;
  slow.clock = [&now] { return now; };
  PosixTerminal terminal(slow);
  terminal.start();
  writeBytes(pty.user(), "\x1b");
  awaitTyped(pty.terminal());
  EXPECT_EQ(terminal.pollKey(), "");
  writeBytes(pty.user(), "[A");
  awaitTyped(pty.terminal());
  now += 500ms;
  EXPECT_EQ(terminal.pollKey(), std::string("\0\x48", 2));

  writeBytes(pty.user(), "\x1b");
  awaitTyped(pty.terminal());
  EXPECT_EQ(terminal.pollKey(), "");
  now += 500ms;
  EXPECT_EQ(terminal.pollKey(), "\x1b");
}

// Another program wrote over the screen; Ctrl+L draws it all again and is no key.
TEST_F(PseudoTerminal, CtrlLRedrawsEverythingAndIsNoKey) {
  PosixTerminal terminal(setup());
  terminal.start();
  Console screen;
  screen.setColours(11, 0);
  screen.clearScreen();
  screen.locate(9, 1, true);
  screen.print("Some explanation.");
  terminal.present(screen);
  test::VtScreen shown;
  shown.feed(readAvailable(pty.user()));
  // The foreign output goes only into the test's picture of the screen, so the two now differ
  // without the program knowing.
  shown.feed("\x1b[31;47m\x1b[5;5Hjob done\x1b[0m\r\n$ ");
  ASSERT_NE(test::differences(shown, screen), "");

  // Ctrl+L, x, Ctrl+L: only "x" is a key. After the redraw the cursor stands at row 9, column 18,
  // just past the 17 characters printed from column 1, and the empty pollKey shows the second
  // Ctrl+L was not a key either.
  writeBytes(pty.user(), "\x0cx\x0c");
  EXPECT_EQ(terminal.waitKey(), "x");
  shown.feed(readAvailable(pty.user()));
  EXPECT_EQ(test::differences(shown, screen), "");
  EXPECT_EQ(shown.cursorRow(), 9);
  EXPECT_EQ(shown.cursorColumn(), 18);
  EXPECT_EQ(terminal.pollKey(), "");
}

TEST_F(PseudoTerminal, DiscardDropsKeysTypedSoFar) {
  PosixTerminal terminal(setup());
  terminal.start();
  writeBytes(pty.user(), "abc");
  EXPECT_EQ(terminal.waitKey(), "a");
  // Drops "b" and "c", already typed after "a", so the next key is the "z" typed after the
  // discard.
  terminal.discardKeys();
  writeBytes(pty.user(), "z");
  EXPECT_EQ(terminal.waitKey(), "z");
}

// A paste or a key held down: a whole run typed at once is taken key for key in
// order, as the scripted run takes the same keys, and writes the same KV.CNF.
TEST_F(PseudoTerminal, FloodOfKeysIsTakenInOrder) {
  // The runs of 300, 200 and 500 repeated keys make the flood far longer than the answers alone.
  // The check on "ATZ V1" shows that the 300 Q's were all erased by the 300 backspaces before it
  // was typed.
  const std::string keys =
      "\r\r"
      "1\r" +
      std::string(300, 'Q') + std::string(300, '\b') +
      "ATZ V1\r\r"
      "2\r"
      "\r\r" +
      std::string(200, '7') + "\r\r" +
      "\r\r"
      "\r\r"
      "N\r" +
      std::string(500, 'y') +
      "\r\r"
      "n\r"
      "n"
      "\r";
  const test::TemporaryDirectory scriptedDirectory, floodedDirectory;
  test::ScriptedTerminal scripted;
  scripted.typeEach(keys);
  Session scriptedRun(scripted, scriptedDirectory.path());
  ASSERT_EQ(runProgram(scriptedRun), ExitReason::Restored);

  std::atomic<bool> running{true};
  // Drains the program's drawing from the user side every 10 ms while the flood is worked through,
  // so the program's screen output is read while it runs; it stops once running is cleared after
  // restore.
  std::thread screenReader([&] {
    std::array<char, 4096> bytes;
    pollfd ready{pty.user(), POLLIN, 0};
    while (running)
      if (::poll(&ready, 1, 10) > 0) [[maybe_unused]]
        const auto count = ::read(pty.user(), bytes.data(), bytes.size());
  });
  PosixTerminal terminal(setup());
  terminal.start();
  // The whole key string is written before the Session exists, so every key is waiting at once.
  writeBytes(pty.user(), keys);
  Session floodedRun(terminal, floodedDirectory.path());
  EXPECT_EQ(runProgram(floodedRun), ExitReason::Restored);
  terminal.restore();
  running = false;
  screenReader.join();

  const std::string written = test::readFile(floodedDirectory.path() / "kv.cnf");
  EXPECT_EQ(written, test::readFile(scriptedDirectory.path() / "kv.cnf"));
  EXPECT_NE(written.find("\"ATZ V1\""), std::string::npos) << written;
}

}  // namespace
}  // namespace kv
