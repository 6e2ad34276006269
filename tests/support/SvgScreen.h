#pragma once

#include <string>

#include "console/Console.h"

namespace kv::test {

// The screen as an SVG picture for the documentation: one fixed palette of the sixteen
// text colours, the code page 437 glyphs the renderer sends, a rectangle per run of one
// background, a line of monospace text per run of one foreground, and the cursor as an
// underline where it is shown. The same screen always gives the same bytes.
std::string svgOf(const Console& console);

}  // namespace kv::test
