#pragma once

namespace kv {

// What the terminal's own description says of how it erases, which decides how the
// renderer may blank cells. The defaults are those of xterm and its kin, the Linux
// console and tmux.
struct TerminalAbilities {
  // An erase fills the cells with the background in force ("bce"); without it, with
  // the terminal's own background, so an erase serves only blanks in that.
  bool backColourErase = true;
  // It has erase-characters, CSI n X ("ech").
  bool eraseCharacters = true;
  // It has erase to the end of the line, CSI K ("el").
  bool eraseLine = true;
  bool operator==(const TerminalAbilities&) const = default;
};

}  // namespace kv
