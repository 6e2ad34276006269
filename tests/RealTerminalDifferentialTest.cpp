#include <gtest/gtest.h>

#include <random>

#include "flow/Driver.h"
#include "support/RealTerminalChecks.h"
#include "support/ScriptedTerminal.h"
#include "support/TemporaryDirectory.h"
#include "support/TmuxSession.h"

namespace kv {
namespace {

using test::TmuxSession;
using test::VtScreen;

// A key as the script types it in the pane (by tmux's name) and as the model gets it.
struct ScriptKey {
  std::string name;
  Key key;
};

// Random keys, weighted towards what moves a run along: RETURN, printable characters
// (no ";", which tmux takes as a command separator), BACKSPACE and a few keys without
// a character code. ESCAPE is left out, so the runs get deep into the screens.
std::vector<ScriptKey> randomScript(unsigned seed, int length) {
  static const std::string printable =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,-/";
  static const ScriptKey special[] = {{"Up", std::string("\0H", 2)},
                                      {"Left", std::string("\0K", 2)},
                                      {"F1", std::string("\0;", 2)},
                                      {"Home", std::string("\0G", 2)}};
  std::mt19937 random(seed);
  auto pick = [&](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  std::vector<ScriptKey> script;
  for (int i = 0; i < length; ++i) {
    const std::size_t kind = pick(20);
    if (kind < 6) {
      script.push_back({"Enter", "\r"});
    } else if (kind < 8) {
      script.push_back({"BSpace", "\b"});
    } else if (kind < 9) {
      script.push_back(special[pick(std::size(special))]);
    } else {
      const std::string character(1, printable[pick(printable.size())]);
      script.push_back({character, character});
    }
  }
  return script;
}

class RealTerminalDifferential : public testing::TestWithParam<unsigned> {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  }
};

// The same random keys in-process and typed at once into the built program in a real
// terminal: at the end the pane equals the model cell for cell, colours and cursor
// included, and both wrote the same KV.CNF or none.
TEST_P(RealTerminalDifferential, PaneEqualsTheModelAfterRandomKeys) {
  const std::vector<ScriptKey> script = randomScript(GetParam(), 160);
  const test::TemporaryDirectory scratch;
  test::ScriptedTerminal model({}, true);
  std::vector<std::string> names;
  for (const ScriptKey& key : script) {
    model.type(key.key);
    names.push_back(key.name);
  }
  Session session(model, scratch.path());
  const ExitReason reason = runProgram(session);
  const bool ended = reason != ExitReason::InputExhausted;
  const Console& last = ended ? session.console : model.frames.back();

  TmuxSession pane;
  pane.start(test::recordedRun(test::shellQuote(KV_SETUP_BINARY)));
  ASSERT_TRUE(test::showsTitle(pane.waitForScreen(test::showsTitle))) << pane.capture();
  pane.pressKeys(names);
  // Once the run has ended, main has shown the cursor again.
  const auto same = [&](const VtScreen& shown) {
    return ended ? test::differences(shown, last).empty() && shown.cursorVisible()
                 : test::showsModel(shown, last);
  };
  const VtScreen screen = pane.waitForScreen(same);
  SCOPED_TRACE(ended ? "the run ended" : "the run waits for a key");
  EXPECT_EQ(test::differences(screen, last), "") << pane.capture();
  EXPECT_TRUE(same(screen)) << "cursor";
  if (ended) {
    EXPECT_EQ(pane.waitForFile("status"), "0\n");
  }
  EXPECT_EQ(test::readFile(pane.directory() / "kv.cnf"), test::readFile(scratch.path() / "kv.cnf"));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RealTerminalDifferential, testing::Values(1u, 2u, 3u, 4u),
                         [](const testing::TestParamInfo<unsigned>& info) {
                           return "Seed" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace kv
