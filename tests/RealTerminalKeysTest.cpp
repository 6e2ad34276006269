#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/RealTerminalChecks.h"
#include "support/TmuxSession.h"

namespace kv {
namespace {

using namespace std::chrono_literals;
using test::TmuxSession;
using test::VtScreen;
using Keys = std::vector<std::string>;

const Keys kToTheFirstField = {"\r", "\r", "1", "\r"};
const Keys kToTheReview = {"\r", "\r", "1",  "\r", "\r", "\r", "2", "\r", "\r", "\r", "\r", "\r",
                           "\r", "\r", "\r", "\r", "n",  "\r", "n", "\r", "n",  "\r", "n"};

void press(TmuxSession& pane, const Keys& keys) {
  for (const std::string& key : keys) {
    if (key == "\r")
      pane.pressKeys({"Enter"});
    else
      pane.type(key);
  }
}

Keys operator+(Keys keys, const Keys& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

// The pane comes to show the model after keys, cursor included.
testing::AssertionResult comesToShow(const TmuxSession& pane, const Keys& keys) {
  const Console model = test::modelAfter(keys);
  const VtScreen screen =
      pane.waitForScreen([&](const VtScreen& shown) { return test::showsModel(shown, model); });
  if (test::showsModel(screen, model)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << test::differences(screen, model) << pane.capture();
}

class RealTerminalKeys : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    pane.start(test::recordedRun(test::shellQuote(KV_SETUP_BINARY)));
  }

  TmuxSession pane;
};

// A key press no screen takes, at a wait: its bytes, how far apart they arrive, and
// then a key the wait does take, which shows that the run went on unchanged.
struct DroppedKey {
  const char* name;
  Keys before;
  std::string bytes;
  std::chrono::milliseconds gap;  // 0: all at once, as a terminal sends Alt+x
  Keys after;
};

void PrintTo(const DroppedKey& key, std::ostream* out) {
  *out << key.name;
}

class RealTerminalDroppedKey : public RealTerminalKeys,
                               public testing::WithParamInterface<DroppedKey> {};

// Alt+x was ESCAPE and "x", which ended the run at a prompt; a cursor key split up
// by a slow link was ESCAPE too, or "[A" in a field. Now the key changes nothing: the
// pane equals the model without it, the field keeps its value, no KV.CNF.
TEST_P(RealTerminalDroppedKey, ChangesNothing) {
  const DroppedKey& key = GetParam();
  ASSERT_TRUE(comesToShow(pane, {}));
  press(pane, key.before);
  ASSERT_TRUE(comesToShow(pane, key.before));
  pane.typeApart(key.bytes, key.gap);
  press(pane, key.after);
  EXPECT_TRUE(comesToShow(pane, key.before + key.after));
  EXPECT_FALSE(std::filesystem::exists(pane.directory() / "kv.cnf"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RealTerminalDroppedKey,
    testing::Values(DroppedKey{"AltXAtTheFirstPage", {}, "\x1bx", 0ms, {"\r"}},
                    DroppedKey{"AltXInAField", kToTheFirstField, "\x1bx", 0ms, {"\r"}},
                    DroppedKey{"AltXAtTheReview", kToTheReview, "\x1bx", 0ms, {"c"}},
                    DroppedKey{"UpSplit20msAtAPrompt", {}, "\x1b[A", 20ms, {"\r"}},
                    DroppedKey{"UpSplit50msAtAPrompt", {}, "\x1b[A", 50ms, {"\r"}},
                    DroppedKey{"UpSplit20msInAField", kToTheFirstField, "\x1b[A", 20ms, {"\r"}},
                    DroppedKey{"UpSplit50msInAField", kToTheFirstField, "\x1b[A", 50ms, {"\r"}}),
    [](const testing::TestParamInfo<DroppedKey>& info) { return info.param.name; });

// A background job wrote over the screen; Ctrl+L draws all of it again.
TEST_F(RealTerminalKeys, CtrlLRepaintsAfterForeignOutput) {
  press(pane, kToTheFirstField + Keys{"A"});
  ASSERT_TRUE(comesToShow(pane, kToTheFirstField + Keys{"A"}));
  pane.writeToTerminal("\x1b[31;47m\x1b[12;30H[1]+  Done  make\x1b[0m\r\n$ \x1b[2;1H\x1b[K");
  const auto scribbled = [](const VtScreen& shown) {
    return test::shownRow(shown, 12).find("Done") != std::string::npos;
  };
  ASSERT_TRUE(scribbled(pane.waitForScreen(scribbled))) << pane.capture();
  pane.pressKeys({"C-l"});
  EXPECT_TRUE(comesToShow(pane, kToTheFirstField + Keys{"A"}));
}

}  // namespace
}  // namespace kv
