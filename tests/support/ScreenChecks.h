#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/Console.h"
#include "flow/Session.h"
#include "support/ScriptedTerminal.h"

namespace kv::test {

// A session on the framed screen (framedScreen), the state every screen starts from.
// The keys are queued up front, as if typed ahead.
struct FramedRun {
  explicit FramedRun(const std::vector<std::string>& keys, std::filesystem::path directory = ".");
  ScriptedTerminal terminal;
  Session session;
};

// Rows 2 to 24, each without trailing blanks and ended by a line feed.
std::string viewportText(const Console& console);
// count characters of row from column.
std::string textAt(const Console& console, int row, int column, int count);
// Every cell of columns first to last on row is in foreground on background.
::testing::AssertionResult coloursAre(const Console& console, int row, int first, int last,
                                      int foreground, int background);
// Rows first to last hold only blanks in 11 on 0.
::testing::AssertionResult rowsBlank(const Console& console, int first, int last);
// The two bars are as framedScreen drew them.
::testing::AssertionResult barsIntact(const Console& console);
// Where the terminal shows the cursor, and whether it is shown.
::testing::AssertionResult cursorAt(const Console& console, int row, int column, bool visible);

}  // namespace kv::test
