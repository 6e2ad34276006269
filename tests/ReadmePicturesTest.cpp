/*
 * Checks the SVG drawing of a Console used for the pictures in docs/, and that each picture stored
 * there still equals the drawing of its screen. Each cell is 9 pixels wide and 18 high, a run of
 * one colour becomes one text element and one rectangle, and the cursor is drawn as an underline
 * only while it is shown.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "console/Console.h"
#include "support/ScreenPictures.h"
#include "support/SvgScreen.h"
#include "support/TemporaryDirectory.h"

namespace kv {
namespace {

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// "a<b " fills columns 1 to 4 and the second run columns 5 to 7, so its rectangle starts at x = 4
// * 9 = 36 and is 3 * 9 = 27 wide. The first text is also 27 long, three cells, because its
// trailing blank is left out. XML characters are escaped as &lt; and &amp;.
TEST(SvgScreen, RunsOfOneColourBecomeTextAndRectanglesWithEscapedGlyphs) {
  Console console;
  console.locate(2, 1);
  console.setColours(11, 0);
  console.print("a<b ");
  console.setColours(15, 3);
  console.print("&\xcd\"");
  const std::string svg = test::svgOf(console);

  // Row 2 starts at y 18; cells are 9 wide, the baseline 14 below the cell's top.
  EXPECT_TRUE(
      contains(svg, "<rect x=\"36\" y=\"18\" width=\"27\" height=\"18\" fill=\"#00aaaa\"/>\n"))
      << svg;
  EXPECT_TRUE(contains(svg,
                       "<text x=\"0\" y=\"32\" textLength=\"27\" lengthAdjust=\"spacingAndGlyphs\" "
                       "fill=\"#55ffff\">a&lt;b</text>\n"))
      << svg;
  EXPECT_TRUE(
      contains(svg,
               "<text x=\"36\" y=\"32\" textLength=\"27\" lengthAdjust=\"spacingAndGlyphs\" "
               "fill=\"#ffffff\">&amp;\u2550\"</text>\n"))
      << svg;
  EXPECT_FALSE(contains(svg, "y=\"14\"")) << "row 1 is blank and has no text";
}

TEST(SvgScreen, CursorIsAnUnderlineOnlyWhileShown) {
  Console console;
  console.setColours(15, 3);
  console.locate(3, 5);
  console.print("AT");
  console.locate(3, 5, true);
  // The cursor at row 3, column 5 gives x = 4 * 9 = 36 and y = 2 * 18 + 16 = 52: the bottom 2
  // pixels of its cell.
  const std::string underline =
      "<rect x=\"36\" y=\"52\" width=\"9\" height=\"2\" fill=\"#ffffff\"/>";
  EXPECT_TRUE(contains(test::svgOf(console), underline));
  console.locate(std::nullopt, std::nullopt, false);
  EXPECT_FALSE(contains(test::svgOf(console), "height=\"2\""));
}

// The pictures in docs/ are drawn from the screens as they are now.
TEST(ReadmePictures, DocsHoldTheScreensOfTheCurrentProgram) {
  // Each stored file under the source tree's docs must equal the SVG of its screen byte for byte.
  for (const test::ScreenPicture& picture : test::readmePictures()) {
    const auto path = std::filesystem::path(KV_SOURCE_DIR) / "docs" / picture.file;
    EXPECT_TRUE(test::readFile(path) == test::svgOf(picture.screen))
        << "docs/" << picture.file
        << " is out of date; draw the pictures again with\n"
           "  cmake --build build/test --target kv-readme-pictures && "
           "build/test/tests/kv-readme-pictures docs";
  }
}

}  // namespace
}  // namespace kv
