#include "support/FramedScreen.h"

#include "console/Banner.h"

namespace kv::test {

Console framedScreen() {
  Console console;
  console.clearScreen();
  drawBanner(console, kTitleSentinel, 1, 14, 1);
  drawBanner(console, kNoticeSentinel, kScreenRows, 14, 1);
  console.setViewport(2, 24);
  console.setColours(11, 0);
  console.clearViewport();
  return console;
}

}  // namespace kv::test
