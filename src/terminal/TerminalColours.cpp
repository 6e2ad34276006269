#include "terminal/TerminalColours.h"

#include <array>

#include "console/Palette.h"

namespace kv {

namespace {

// The terminal's eight base colours, in the order of its SGR parameters.
enum class Ansi : std::uint8_t { Black, Red, Green, Yellow, Blue, Magenta, Cyan, White };

struct TerminalColour {
  Ansi base;
  bool bright;
};

// The text palette's numbering is not the terminal's: blue and red, cyan and brown swap places.
constexpr std::array<TerminalColour, 16> kPalette = {{
    {Ansi::Black, false},    // 0 black
    {Ansi::Blue, false},     // 1 blue
    {Ansi::Green, false},    // 2 green
    {Ansi::Cyan, false},     // 3 cyan
    {Ansi::Red, false},      // 4 red
    {Ansi::Magenta, false},  // 5 magenta
    {Ansi::Yellow, false},   // 6 brown
    {Ansi::White, false},    // 7 light grey
    {Ansi::Black, true},     // 8 dark grey
    {Ansi::Blue, true},      // 9 light blue
    {Ansi::Green, true},     // 10 light green
    {Ansi::Cyan, true},      // 11 light cyan
    {Ansi::Red, true},       // 12 light red
    {Ansi::Magenta, true},   // 13 light magenta
    {Ansi::Yellow, true},    // 14 yellow
    {Ansi::White, true},     // 15 bright white
}};

Pen monochromePen(Colours colours) {
  Pen pen;
  if (colours.background != kBlack)
    pen.reverse = true;
  else if (colours == kKeyNameColours)
    pen.bold = true;
  return pen;
}

}  // namespace

int foregroundSgr(int colour) {
  const TerminalColour& name = kPalette[static_cast<std::size_t>(colour & 15)];
  return (name.bright ? 90 : 30) + static_cast<int>(name.base);
}

int backgroundSgr(int colour) {
  return 40 + static_cast<int>(kPalette[static_cast<std::size_t>(colour & 7)].base);
}

Pen penFor(Colours colours, ColourMode mode) {
  if (mode == ColourMode::Monochrome) return monochromePen(colours);
  if (colours == kExitColours) return kDefaultPen;
  return Pen{static_cast<std::uint8_t>(foregroundSgr(colours.foreground)),
             static_cast<std::uint8_t>(backgroundSgr(colours.background))};
}

}  // namespace kv
