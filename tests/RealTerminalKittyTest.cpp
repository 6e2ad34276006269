// A real terminal that speaks the keyboard protocol: kitty on a virtual X display, the
// keys typed through the X server with xdotool.
#include <gtest/gtest.h>

#include "support/KittyWindow.h"
#include "support/TemporaryDirectory.h"
#include "support/TmuxSession.h"

namespace kv {
namespace {

using test::KittyWindow;
using test::VirtualDisplay;

// Two runs, one after the other, then the terminal asked for its keyboard flags. The
// script outlives the interrupt the program passes on to its process group, as the
// terminal's own key would; the program does not inherit the trap. ESCDELAY is long, so
// that a lone ESC byte followed by a key within a second would make Alt and that key:
// only the protocol's own Escape sequence ends the first run at once.
std::string script() {
  const std::string program = test::shellQuote(KV_SETUP_BINARY);
  return "trap true INT\n"
         "export ESCDELAY=1000\n" +
         program + " 2>err-escape; echo $? >status-escape\n" + program +
         " 2>err-interrupt; echo $? >status-interrupt\n"
         "stty raw -echo min 0 time 5\n"
         "printf '\\033[?u\\033[c'\n"
         "cat >flags\n"
         "stty sane\n"
         "echo >done\n";
}

TEST(RealTerminalKitty, EscapeAndCtrlCEndTheRunAndTheTerminalIsLeftWithoutTheProtocol) {
  if (!VirtualDisplay::kittyAvailable()) GTEST_SKIP() << "kitty, Xvfb or xdotool is not installed";
  const test::TemporaryDirectory directory;
  const VirtualDisplay display;
  const KittyWindow kitty(display, directory.path(), script());

  ASSERT_TRUE(kitty.waitForText("Press RETURN")) << kitty.screenText();
  ASSERT_TRUE(kitty.pressKeys({"Escape", "x"}));
  EXPECT_EQ(test::waitForFileContent(directory.path() / "status-escape"), "0\n")
      << "Escape followed at once by x did not end the run";

  ASSERT_TRUE(kitty.waitForText("Press RETURN")) << kitty.screenText();
  ASSERT_TRUE(kitty.pressKeys({"ctrl+c"}));
  EXPECT_EQ(test::waitForFileContent(directory.path() / "status-interrupt"), "130\n");

  ASSERT_FALSE(test::waitForFileContent(directory.path() / "done").empty());
  EXPECT_NE(test::readFile(directory.path() / "flags").find("\x1b[?0u"), std::string::npos)
      << testing::PrintToString(test::readFile(directory.path() / "flags"));
  EXPECT_EQ(test::readFile(directory.path() / "err-escape"), "");
  EXPECT_EQ(test::readFile(directory.path() / "err-interrupt"), "");
  EXPECT_FALSE(std::filesystem::exists(directory.path() / "kv.cnf"));
}

}  // namespace
}  // namespace kv
