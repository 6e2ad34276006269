/*
 * Draws both bars before narrowing drawing to rows 2 to 24, so clearing that viewport in 11 on 0
 * leaves the bars in place.
 */
#include "support/FramedScreen.h"

#include "console/Banner.h"

namespace kv::test {

Console framedScreen() {
  Console console;
  console.clearScreen();
  drawBanner(console, kTitleSentinel, 1, kBarColours);
  drawBanner(console, kNoticeSentinel, kScreenRows, kBarColours);
  console.setViewport(2, 24);
  console.setColours(11, 0);
  console.clearViewport();
  return console;
}

}  // namespace kv::test
