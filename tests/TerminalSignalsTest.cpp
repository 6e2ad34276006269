#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/wait.h>

#include <atomic>
#include <csignal>
#include <exception>
#include <thread>

#include "flow/Driver.h"
#include "flow/writer/ConfigFileWriter.h"
#include "support/AdapterSetup.h"
#include "support/PseudoTerminalPair.h"
#include "support/TemporaryDirectory.h"
#include "terminal/PosixTerminal.h"

namespace kv {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kRestoring = "\x1b[?7h\x1b[0m\x1b[?25h";

// The adapter on a pseudo-terminal of the screen's size, as a user's run has it.
class TerminalSignals : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.isOpen());
    pty.resize(kScreenColumns, kScreenRows);
  }
  TerminalSetup setup() const { return test::adapterSetup(pty); }

  test::PseudoTerminalPair pty;
};

bool isEmptyLightGrey(const Console& screen) {
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column)
      if (screen.cell(row, column) != Cell{}) return false;
  return true;
}

class EndingSignal : public TerminalSignals, public testing::WithParamInterface<int> {};

// The handler only notes the signal: the process lives on, the run ends at its wait
// the way ESCAPE ends it, and the signal is there for main to end the process with.
TEST_P(EndingSignal, EndsTheRunLikeEscapeWithoutWriting) {
  const test::TemporaryDirectory directory;
  PosixTerminal terminal(setup());
  terminal.start();
  Session session(terminal, directory.path());
  ASSERT_EQ(::raise(GetParam()), 0);
  EXPECT_EQ(runProgram(session), ExitReason::Interrupted);
  EXPECT_TRUE(isEmptyLightGrey(session.console));
  terminal.present(session.console);
  terminal.restore();

  EXPECT_EQ(terminal.endingSignal(), GetParam());
  EXPECT_TRUE(pty.modesAsOriginal());
  const std::string bytes = pty.readScreenBytes();
  EXPECT_EQ(bytes.substr(bytes.size() - kRestoring.size()), kRestoring);
  EXPECT_TRUE(test::namesIn(directory.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, EndingSignal, testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// A job started in the background by a shell without job control ignores interrupts;
// the program leaves them ignored.
TEST_F(TerminalSignals, InterruptIgnoredByTheShellStaysIgnored) {
  struct sigaction ignore {};
  struct sigaction before {};
  struct sigaction after {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ASSERT_EQ(::sigaction(SIGINT, &ignore, &before), 0);
  {
    PosixTerminal terminal(setup());
    terminal.start();
    ASSERT_EQ(::raise(SIGINT), 0);
    EXPECT_EQ(terminal.endingSignal(), std::nullopt);
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_EQ(terminal.endingSignal(), SIGTERM);
  }
  ::sigaction(SIGINT, &before, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
}

// Signals that rain on the thread writing KV.CNF neither end the process halfway nor
// leave a temporary file: every file is whole, and the last signal waits for the loop.
TEST_F(TerminalSignals, SignalsDuringTheWriteWaitForIt) {
  const test::TemporaryDirectory directory;
  PosixTerminal terminal(setup());
  terminal.start();
  ConfigValues values;
  for (EntryNumber entry = 1; entry <= kEntryCount; ++entry)
    values.set(entry, std::string(static_cast<std::size_t>(entry * 3), 'A' + entry));
  const std::string expected = formatConfigFile(values);

  const pthread_t writer = ::pthread_self();
  std::atomic<bool> writing{true};
  std::thread sender([&] {
    for (int signal = 0; writing; ++signal) {
      ::pthread_kill(writer, signal % 2 == 0 ? SIGTERM : SIGINT);
      std::this_thread::sleep_for(100us);
    }
  });
  for (int write = 0; write < 100 && !HasFailure(); ++write) {
    writeConfigFile(values, directory.path());
    EXPECT_EQ(test::namesIn(directory.path()), std::set<std::string>{"kv.cnf"});
    EXPECT_EQ(test::readFile(directory.path() / "kv.cnf"), expected);
  }
  writing = false;
  sender.join();

  const auto signal = terminal.endingSignal();
  ASSERT_TRUE(signal.has_value());
  EXPECT_TRUE(*signal == SIGTERM || *signal == SIGINT);
  try {
    terminal.waitKey();
    ADD_FAILURE() << "the noted signal must end the run at its next wait";
  } catch (const ProgramExit& end) {
    EXPECT_EQ(end.reason, ExitReason::Interrupted);
  }
}

// Ways a process can die without unwinding to main.
[[gnu::noinline]] int overflowTheStack(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth == -1) return frame[0];
  return overflowTheStack(depth + 1) + frame[0];
}

[[gnu::noinline]] void throwSomething() {
  throw std::runtime_error("nobody catches this");
}

// An exception that reaches a function that may not throw: std::terminate.
void throwFromNoexcept() noexcept {
  throwSomething();
}

struct Crash {
  const char* name;
  void (*crash)();
};

const Crash kCrashes[] = {
    {"StackOverflow", [] { overflowTheStack(0); }},
    {"Abort", [] { std::abort(); }},
    {"UncaughtException", [] { throwFromNoexcept(); }},
    {"SegmentationFault", [] { ::raise(SIGSEGV); }},
};

void PrintTo(const Crash& crash, std::ostream* out) {
  *out << crash.name;
}

class TerminalCrash : public TerminalSignals, public testing::WithParamInterface<Crash> {};

bool endedAbnormally(int status) {
  return !WIFEXITED(status) || WEXITSTATUS(status) != 0;
}

// The emergency restore: the modes and the restoring bytes come back even though the
// process dies where it stands.
TEST_P(TerminalCrash, StillRestoresTheTerminal) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child must inherit this pseudo-terminal
  const TerminalSetup crashing = setup();
  EXPECT_EXIT(
      {
        auto* terminal = new PosixTerminal(crashing);
        terminal->start();
        GetParam().crash();
      },
      endedAbnormally, "");
  EXPECT_TRUE(pty.modesAsOriginal());
  const std::string bytes = pty.readScreenBytes();
  EXPECT_NE(bytes.find(kRestoring), std::string::npos) << testing::PrintToString(bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, TerminalCrash, testing::ValuesIn(kCrashes),
                         [](const testing::TestParamInfo<Crash>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kv
