#include <gtest/gtest.h>

#include "flow/Driver.h"
#include "support/ScreenDump.h"
#include "support/ScriptedTerminal.h"

namespace kv {
namespace {

TEST(Driver, EscapeAtFirstPromptLeavesEmptyLightGreyScreen) {
  test::ScriptedTerminal terminal{"\x1b"};
  Session session(terminal, ".");
  EXPECT_EQ(runProgram(session), ExitReason::Restored);
  Console empty;
  empty.setViewport(2, 24);
  empty.clearScreen();
  EXPECT_EQ(test::screenText(session.console), test::screenText(empty));
}

}  // namespace
}  // namespace kv
