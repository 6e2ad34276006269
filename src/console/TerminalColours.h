#pragma once

#include <cstdint>

namespace kv {

// The SGR colour parameters a cell is drawn with: 30-37, 90-97 or 39 (default) for
// the foreground; 40-47 or 49 (default) for the background.
struct Pen {
  std::uint8_t foreground = 39;
  std::uint8_t background = 49;
  bool operator==(const Pen&) const = default;
};

// The terminal's own colours.
inline constexpr Pen kDefaultPen{};

// SGR parameter for a palette foreground 0-15; the bright eight never use bold.
int foregroundSgr(int colour);
// SGR parameter for a palette background 0-7.
int backgroundSgr(int colour);
// How a cell in these palette colours is drawn. Light grey on black is the
// terminal's default pair, so the screen left behind is the user's normal screen.
Pen penFor(int foreground, int background);

}  // namespace kv
