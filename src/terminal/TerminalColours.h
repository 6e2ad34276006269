#pragma once

#include <cstdint>

#include "console/Palette.h"

namespace kv {

// The SGR parameters a cell is drawn with: 30-37, 90-97 or 39 (default) for the
// foreground; 40-47 or 49 (default) for the background; and, without colour, bold and
// reverse video.
struct Pen {
  std::uint8_t foreground = 39;
  std::uint8_t background = 49;
  bool bold = false;
  bool reverse = false;
  bool operator==(const Pen&) const = default;
};

// The sixteen colours, or none at all for a user who asked for none ($NO_COLOR).
enum class ColourMode { Colour, Monochrome };

// The terminal's own colours.
inline constexpr Pen kDefaultPen{};

// SGR parameter for a palette foreground 0-15; the bright eight never use bold.
int foregroundSgr(int colour);
// SGR parameter for a palette background 0-7.
int backgroundSgr(int colour);
// How a cell in these palette colours is drawn. Light grey on black is the
// terminal's default pair, so the screen left behind is the user's normal screen.
// Without colour, anything on a coloured background (the bars, the input fields) is
// in reverse video, bright white on black (the key names) in bold, the rest plain.
Pen penFor(Colours colours, ColourMode mode = ColourMode::Colour);

}  // namespace kv
