#pragma once

#include <chrono>

#include "support/PseudoTerminalPair.h"
#include "terminal/PosixTerminal.h"

namespace kv::test {

// The full-screen adapter on pty, as a user's run has it, but for the escape delay: a
// millisecond, so that a test's lone ESC needs no real wait.
inline TerminalSetup adapterSetup(const PseudoTerminalPair& pty, GlyphSet glyphs = GlyphSet::Utf8) {
  TerminalSetup setup;
  setup.input = pty.terminal();
  setup.output = pty.terminal();
  setup.glyphs = glyphs;
  setup.escapeDelay = std::chrono::milliseconds(1);
  return setup;
}

}  // namespace kv::test
