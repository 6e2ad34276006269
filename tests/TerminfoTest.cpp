#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "support/PseudoTerminalPair.h"
#include "support/RealTerminalChecks.h"
#include "support/VtScreen.h"
#include "terminal/Terminfo.h"

namespace kv {
namespace {

constexpr TerminalAbilities kXtermLike{};
constexpr TerminalAbilities kVt100Like{.backColourErase = false, .eraseCharacters = false};

// The entries every Debian system has (ncurses-base), as libtinfo reads them.
TEST(Terminfo, AbilitiesAsTheEntrySays) {
  const std::pair<const char*, std::optional<TerminalAbilities>> entries[] = {
      {"xterm-256color", kXtermLike},
      {"linux", kXtermLike},
      {"vt100", kVt100Like},
      {"screen", kVt100Like},
      {"tmux-256color", kVt100Like},
      {"no-such-terminal", {}},
      {"", {}},
      {nullptr, {}},
  };
  for (const auto& [term, abilities] : entries) {
    SCOPED_TRACE(term == nullptr ? "unset" : term);
    EXPECT_EQ(terminfoAbilities(term, -1), abilities);
  }
}

// Starts binary with the pseudo-terminal as its standard input, output and error, in
// an environment that names only the terminal and a UTF-8 locale.
pid_t startOn(const test::PseudoTerminalPair& pty, const char* binary, const std::string& term) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (const int standard : {0, 1, 2})
    posix_spawn_file_actions_adddup2(&actions, pty.terminal(), standard);
  posix_spawn_file_actions_addclose(&actions, pty.user());
  std::string termVariable = "TERM=" + term;
  std::string locale = "LANG=C.UTF-8";
  char* const arguments[] = {const_cast<char*>(binary), nullptr};
  char* const environment[] = {termVariable.data(), locale.data(), nullptr};
  pid_t child = -1;
  if (::posix_spawn(&child, binary, &actions, nullptr, arguments, environment) != 0) child = -1;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

// Ends the program with ESCAPE and waits for it; its exit status, or -1.
int escapeAndWait(const test::PseudoTerminalPair& pty, pid_t child) {
  pty.type("\x1b");
  for (int attempt = 0; attempt < 200; ++attempt) {
    test::readAvailable(pty.user(), 0);  // so that the program never blocks in a write
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return -1;
}

// Whether bytes hold an erase-characters sequence, CSI n X.
bool erasesCharacters(const std::string& bytes) {
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
       at = bytes.find("\x1b[", at + 1)) {
    const std::size_t end = bytes.find_first_not_of("0123456789", at + 2);
    if (end != std::string::npos && bytes[end] == 'X') return true;
  }
  return false;
}

struct DescribedTerminal {
  const char* term;
  TerminalAbilities abilities;
};

// Both built programs, the static one too, find the system's terminfo database and
// draw as the entry allows: erasing characters on an xterm, printing blanks on a
// vt100, which has neither erase-characters nor back colour erase. Either way a
// terminal of that kind shows exactly the model.
TEST(TerminfoInTheProgram, FirstFrameErasesAsTheEntryAllows) {
  const Console model = test::modelAfter({});
  for (const char* binary : {KV_SETUP_BINARY, KV_RELEASE_BINARY})
    for (const DescribedTerminal& terminal :
         {DescribedTerminal{"xterm", kXtermLike}, DescribedTerminal{"vt100", kVt100Like}}) {
      SCOPED_TRACE(std::string(binary) + " on " + terminal.term);
      test::PseudoTerminalPair pty;
      ASSERT_TRUE(pty.isOpen());
      pty.resize(kScreenColumns, kScreenRows);
      const pid_t child = startOn(pty, binary, terminal.term);
      ASSERT_GT(child, 0);
      test::VtScreen screen(kScreenColumns, kScreenRows, terminal.abilities);
      std::string bytes;
      for (int read = 0; read < 100 && !test::showsModel(screen, model); ++read) {
        const std::string more = pty.readScreenBytes(100);
        screen.feed(more);
        bytes += more;
      }
      EXPECT_EQ(test::differences(screen, model), "");
      EXPECT_TRUE(screen.unknownSequences.empty()) << screen.unknownSequences.front();
      EXPECT_EQ(erasesCharacters(bytes), terminal.abilities.eraseCharacters);
      EXPECT_EQ(escapeAndWait(pty, child), 0);
    }
}

}  // namespace
}  // namespace kv
