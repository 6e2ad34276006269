// The keyboard protocol on a pseudo-terminal, with the three kinds of terminal the program
// meets: one that speaks it (answers both questions), one that answers only the device
// attributes (tmux, GNU screen, xterm and the vt100 class), and one that never answers.
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <mutex>
#include <thread>

#include "flow/Driver.h"
#include "support/AdapterSetup.h"
#include "support/PseudoTerminalPair.h"
#include "support/TemporaryDirectory.h"
#include "terminal/PosixTerminal.h"

namespace kv {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kQuestion = "\x1b[?u\x1b[c";
constexpr std::string_view kPush = "\x1b[>1u";
constexpr std::string_view kPop = "\x1b[<u";
constexpr std::string_view kRestoring = "\x1b[?7h\x1b[0m\x1b[?25h";
const std::string kPopAndRestoring = std::string(kPop) + std::string(kRestoring);

// What each kind of terminal answers to the question.
constexpr std::string_view kBothAnswers = "\x1b[?0u\x1b[?62;c";
constexpr std::string_view kAttributesOnly = "\x1b[?1;2c";

// The protocol's keys as a terminal that speaks it sends them.
constexpr std::string_view kProtocolEscape = "\x1b[27u";
constexpr std::string_view kProtocolCtrlC = "\x1b[99;5u";
constexpr std::string_view kProtocolCtrlZ = "\x1b[122;5u";

// The typical run up to the review, and RETURN there, which writes the file.
const std::string kTypicalRun = "\r\r1\r\r\r2\r\r\r\r\r\r\r\r\rn\rn\rn\rn\r";

int occurrences(std::string_view bytes, std::string_view part) {
  int count = 0;
  for (std::size_t at = bytes.find(part); at != std::string_view::npos;
       at = bytes.find(part, at + 1))
    ++count;
  return count;
}

// The user's side of the terminal, read all along as a terminal would, so that the
// program never blocks on a full buffer; optionally it sends a signal to a thread once
// the program has switched the protocol on.
class TerminalOutput {
 public:
  explicit TerminalOutput(int user) : user_(user), reader_([this] { read(); }) {}
  ~TerminalOutput() {
    running_ = false;
    reader_.join();
  }

  std::string bytes() const {
    const std::lock_guard lock(mutex_);
    return bytes_;
  }
  // Waits until part has come count times; false after ten seconds.
  bool awaitPart(std::string_view part, int count = 1) const {
    for (int tries = 0; tries < 10000; ++tries) {
      if (occurrences(bytes(), part) >= count) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }
  void signalOnPush(pthread_t thread, int signal) {
    target_ = thread;
    signal_ = signal;
  }

 private:
  void read() {
    std::array<char, 4096> buffer;
    pollfd ready{user_, POLLIN, 0};
    while (running_) {
      if (::poll(&ready, 1, 5) <= 0) continue;
      const ssize_t count = ::read(user_, buffer.data(), buffer.size());
      if (count <= 0) continue;
      const std::lock_guard lock(mutex_);
      bytes_.append(buffer.data(), static_cast<std::size_t>(count));
      if (signal_ != 0 && bytes_.find(kPush) != std::string::npos) {
        ::pthread_kill(target_, signal_);
        signal_ = 0;
      }
    }
  }

  int user_;
  std::atomic<bool> running_{true};
  mutable std::mutex mutex_;
  std::string bytes_;
  pthread_t target_{};
  std::atomic<int> signal_{0};
  std::thread reader_;
};

class KeyboardProtocol : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.isOpen());
    pty.resize(kScreenColumns, kScreenRows);
  }
  TerminalSetup setup() const { return test::adapterSetup(pty); }
  void type(std::string_view bytes) { ASSERT_TRUE(pty.type(bytes)); }

  test::PseudoTerminalPair pty;
};

// A way out of a run on a terminal that speaks the protocol: the keys typed after its
// answer, or a signal that comes once the protocol is on.
struct WayOut {
  const char* name;
  std::string keys;
  bool directoryMissing;
  int signal;  // raised once the protocol is on; 0: none
  ExitReason reason;
  std::optional<int> endingSignal;
};

void PrintTo(const WayOut& way, std::ostream* out) {
  *out << way.name;
}

class ProtocolWayOut : public KeyboardProtocol, public testing::WithParamInterface<WayOut> {};

// The question goes out once, with the first frame; the push only after the answer; and
// whatever ends the run, its last bytes pop the protocol before the usual restoring.
TEST_P(ProtocolWayOut, PopsTheProtocolLast) {
  const WayOut& way = GetParam();
  const test::TemporaryDirectory directory;
  const std::filesystem::path target =
      way.directoryMissing ? directory.path() / "missing" : directory.path();
  TerminalOutput output(pty.user());
  if (way.signal != 0) output.signalOnPush(::pthread_self(), way.signal);
  PosixTerminal terminal(setup());
  terminal.start();
  type(kBothAnswers);
  type(way.keys);
  Session session(terminal, target);
  EXPECT_EQ(runProgram(session), way.reason);
  terminal.presentLast(session.console);
  terminal.restore();

  EXPECT_EQ(terminal.endingSignal(), way.endingSignal);
  EXPECT_TRUE(pty.modesAsOriginal());
  ASSERT_TRUE(output.awaitPart(kRestoring));
  const std::string bytes = output.bytes();
  EXPECT_EQ(occurrences(bytes, kQuestion), 1);
  EXPECT_EQ(occurrences(bytes, kPush), 1);
  EXPECT_EQ(occurrences(bytes, kPop), 1);
  EXPECT_LT(bytes.find(kQuestion), bytes.find(kPush));
  EXPECT_TRUE(bytes.ends_with(kPopAndRestoring)) << testing::PrintToString(bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProtocolWayOut,
    testing::Values(
        WayOut{"Escape", std::string(kProtocolEscape), false, 0, ExitReason::Restored, {}},
        WayOut{"ReturnAtTheReviewWritesTheFile", kTypicalRun, false, 0, ExitReason::Restored, {}},
        // Typed ahead, Ctrl+C waits its turn behind the keys before it and ends the
        // failure report's wait, as it ends any wait.
        WayOut{"FailureReport", kTypicalRun + std::string(kProtocolCtrlC), true, 0,
               ExitReason::Reported, SIGINT},
        // The ESCAPE after them is never taken: the signal ends the run first.
        WayOut{"CtrlC", std::string(kProtocolCtrlC) + std::string(kProtocolEscape), false, 0,
               ExitReason::Interrupted, SIGINT},
        WayOut{"CtrlBackslash", "\x1b[92;5u" + std::string(kProtocolEscape), false, 0,
               ExitReason::Interrupted, SIGQUIT},
        WayOut{"Terminate", "", false, SIGTERM, ExitReason::Interrupted, SIGTERM},
        WayOut{"HangUp", "", false, SIGHUP, ExitReason::Interrupted, SIGHUP}),
    [](const testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

// Keys typed before the answer, an Escape key just before it among them, are taken in
// the order typed; the protocol's keys after it too.
TEST_F(KeyboardProtocol, KeysTypedBeforeTheAnswerKeepTheirOrder) {
  TerminalOutput output(pty.user());
  PosixTerminal terminal(setup());
  terminal.start();
  terminal.present(Console{});
  ASSERT_TRUE(output.awaitPart(kQuestion));
  type("a\x1b" + std::string(kBothAnswers) + "\x1b[98u\r");
  EXPECT_EQ(terminal.waitKey(), "a");
  EXPECT_EQ(terminal.waitKey(), "\x1b");
  EXPECT_EQ(terminal.waitKey(), "b");
  EXPECT_EQ(terminal.waitKey(), "\r");
  EXPECT_TRUE(output.awaitPart(kPush));
}

// A child process that runs the program on the pseudo-terminal in a process group of
// its own, so that a suspend stops it as a shell's job is stopped. It is killed if the
// test leaves it running.
class ChildRun {
 public:
  ChildRun(const TerminalSetup& setup, const std::filesystem::path& directory) : pid_(::fork()) {
    if (pid_ != 0) return;
    ::setpgid(0, 0);
    PosixTerminal terminal(setup);
    terminal.start();
    Session session(terminal, directory);
    const ExitReason reason = runProgram(session);
    terminal.presentLast(session.console);
    terminal.restore();
    ::_exit(reason == ExitReason::Restored ? 0 : 1);
  }
  ~ChildRun() {
    if (pid_ <= 0 || ::waitpid(pid_, nullptr, WNOHANG) != 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ChildRun(const ChildRun&) = delete;
  ChildRun& operator=(const ChildRun&) = delete;

  pid_t pid() const { return pid_; }
  // The child's status once it has stopped or ended; nothing after ten seconds.
  std::optional<int> awaitChange() const {
    for (int tries = 0; tries < 10000; ++tries) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG | WUNTRACED) == pid_) return status;
      std::this_thread::sleep_for(1ms);
    }
    return std::nullopt;
  }

 private:
  pid_t pid_;
};

// Ctrl+Z gives the terminal back without the protocol; the resume switches it on again
// without asking a second time.
TEST_F(KeyboardProtocol, SuspendPopsAndResumePushesWithoutAskingAgain) {
  const test::TemporaryDirectory directory;
  const ChildRun run(setup(), directory.path());
  ASSERT_GT(run.pid(), 0);
  TerminalOutput output(pty.user());
  ASSERT_TRUE(output.awaitPart(kQuestion));
  type(kBothAnswers);
  ASSERT_TRUE(output.awaitPart(kPush));
  type(kProtocolCtrlZ);
  const std::optional<int> stopped = run.awaitChange();
  ASSERT_TRUE(stopped && WIFSTOPPED(*stopped));
  EXPECT_TRUE(output.awaitPart(kPopAndRestoring));
  EXPECT_TRUE(output.bytes().ends_with(kPopAndRestoring));
  EXPECT_TRUE(pty.modesAsOriginal());

  ASSERT_EQ(::kill(run.pid(), SIGCONT), 0);
  ASSERT_TRUE(output.awaitPart(kPush, 2));
  type(kProtocolEscape);
  const std::optional<int> ended = run.awaitChange();
  EXPECT_TRUE(ended && WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0);
  ASSERT_TRUE(output.awaitPart(kPopAndRestoring, 2));
  const std::string bytes = output.bytes();
  EXPECT_EQ(occurrences(bytes, kQuestion), 1);
  EXPECT_EQ(occurrences(bytes, kPop), 2);
  EXPECT_TRUE(bytes.ends_with(kPopAndRestoring));
}

// The emergency restore pops too: the process dies where it stands, after the push.
TEST_F(KeyboardProtocol, CrashAfterThePushStillPops) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child must inherit this pseudo-terminal
  const TerminalSetup crashing = setup();
  const int user = pty.user();
  EXPECT_EXIT(
      {
        auto* terminal = new PosixTerminal(crashing);
        terminal->start();
        terminal->present(Console{});
        // The child plays the terminal too: its answer, then a key to wait for.
        const std::string typed = std::string(kBothAnswers) + "x";
        if (::write(user, typed.data(), typed.size()) > 0) terminal->waitKey();
        std::abort();
      },
      testing::KilledBySignal(SIGABRT), "");
  const std::string bytes = pty.readScreenBytes();
  const std::size_t push = bytes.find(kPush);
  ASSERT_NE(push, std::string::npos) << testing::PrintToString(bytes);
  EXPECT_NE(bytes.find(kPopAndRestoring, push), std::string::npos) << testing::PrintToString(bytes);
  EXPECT_TRUE(pty.modesAsOriginal());
}

// The two kinds that do not speak the protocol, by their answer to the question.
struct SilentKind {
  const char* name;
  std::string_view answer;
};

void PrintTo(const SilentKind& kind, std::ostream* out) {
  *out << kind.name;
}

class WithoutTheProtocol : public KeyboardProtocol,
                           public testing::WithParamInterface<SilentKind> {};

// Nothing waits for an answer: the first frame is out as soon as it is presented, and
// the keys act, a lone ESC as ESCAPE after the escape delay. The protocol is never
// pushed, nor popped on the way out.
TEST_P(WithoutTheProtocol, FirstFrameAtOnceKeysWorkAndNothingIsPushed) {
  TerminalOutput output(pty.user());
  PosixTerminal terminal(setup());
  terminal.start();
  Console screen;
  screen.print("First page");
  terminal.present(screen);
  ASSERT_TRUE(output.awaitPart(kQuestion));
  const std::string firstFrame = output.bytes();
  EXPECT_NE(firstFrame.find("First page"), std::string::npos);
  EXPECT_TRUE(firstFrame.ends_with(kQuestion));
  EXPECT_EQ(terminal.pollKey(), "");
  type(GetParam().answer);
  type("x");
  EXPECT_EQ(terminal.waitKey(), "x");
  type("\x1b");
  EXPECT_EQ(terminal.waitKey(), "\x1b");
  terminal.restore();

  ASSERT_TRUE(output.awaitPart(kRestoring));
  const std::string bytes = output.bytes();
  EXPECT_EQ(occurrences(bytes, kQuestion), 1);
  EXPECT_EQ(occurrences(bytes, kPush), 0);
  EXPECT_EQ(occurrences(bytes, kPop), 0);
  EXPECT_TRUE(bytes.ends_with(kRestoring));
}

INSTANTIATE_TEST_SUITE_P(Kinds, WithoutTheProtocol,
                         testing::Values(SilentKind{"AnswersAttributesOnly", kAttributesOnly},
                                         SilentKind{"NeverAnswers", ""}),
                         [](const testing::TestParamInfo<SilentKind>& info) {
                           return std::string(info.param.name);
                         });

// A terminal that answers late still gets its answer taken as no key, and the keys
// around it arrive; past the attributes answer a flags answer pushes nothing.
TEST_F(KeyboardProtocol, LateOrStrayAnswersAreNoKeys) {
  TerminalOutput output(pty.user());
  PosixTerminal terminal(setup());
  terminal.start();
  terminal.present(Console{});
  type(std::string("a") + std::string(kAttributesOnly) + "b\x1b[?1u" + "c");
  EXPECT_EQ(terminal.waitKey(), "a");
  EXPECT_EQ(terminal.waitKey(), "b");
  EXPECT_EQ(terminal.waitKey(), "c");
  terminal.restore();
  EXPECT_EQ(occurrences(output.bytes(), kPush), 0);
}

// Asked not to (the environment variable), or with no terminal to answer (scripted
// mode), it asks nothing.
TEST_F(KeyboardProtocol, NotAskedWhenTurnedOff) {
  TerminalOutput output(pty.user());
  TerminalSetup quiet = setup();
  quiet.asksKeyboardProtocol = false;
  PosixTerminal terminal(quiet);
  terminal.start();
  Console screen;
  screen.print("First page");
  terminal.present(screen);
  type(kBothAnswers);
  type(kProtocolEscape);
  EXPECT_EQ(terminal.waitKey(), "\x1b");
  terminal.restore();
  ASSERT_TRUE(output.awaitPart(kRestoring));
  EXPECT_EQ(occurrences(output.bytes(), "\x1b[?u"), 0);
  EXPECT_EQ(occurrences(output.bytes(), kPush), 0);
}

// The built program on the pseudo-terminal, with environment, until a lone ESC typed
// at its first page ends it; everything it wrote.
std::string runBuiltProgram(const test::PseudoTerminalPair& pty,
                            std::vector<std::string> environment) {
  TerminalOutput output(pty.user());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (const int standard : {0, 1, 2})
    posix_spawn_file_actions_adddup2(&actions, pty.terminal(), standard);
  posix_spawn_file_actions_addclose(&actions, pty.user());
  std::vector<char*> variables;
  for (std::string& variable : environment) variables.push_back(variable.data());
  variables.push_back(nullptr);
  char* const arguments[] = {const_cast<char*>(KV_SETUP_BINARY), nullptr};
  pid_t child = -1;
  if (::posix_spawn(&child, KV_SETUP_BINARY, &actions, nullptr, arguments, variables.data()) != 0)
    child = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (child <= 0) return {};
  if (output.awaitPart("Press RETURN")) pty.type("\x1b");
  bool ended = false;
  for (int tries = 0; tries < 10000 && !ended; ++tries) {
    ended = ::waitpid(child, nullptr, WNOHANG) == child;
    if (!ended) std::this_thread::sleep_for(1ms);
  }
  if (!ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  }
  output.awaitPart(kRestoring);
  return output.bytes();
}

// The environment variable reaches the program: set and not empty, it asks nothing.
TEST_F(KeyboardProtocol, BuiltProgramAsksUnlessTheVariableIsSet) {
  const std::vector<std::string> terminal = {"TERM=xterm", "LANG=C.UTF-8"};
  std::vector<std::string> quiet = terminal;
  quiet.push_back("KV_SETUP_NO_KEYBOARD_QUERY=1");
  std::vector<std::string> empty = terminal;
  empty.push_back("KV_SETUP_NO_KEYBOARD_QUERY=");
  EXPECT_EQ(occurrences(runBuiltProgram(pty, terminal), kQuestion), 1);
  EXPECT_EQ(occurrences(runBuiltProgram(pty, empty), kQuestion), 1);
  EXPECT_EQ(occurrences(runBuiltProgram(pty, quiet), kQuestion), 0);
}

}  // namespace
}  // namespace kv
