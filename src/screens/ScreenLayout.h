#pragma once

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string_view>

#include "console/Console.h"
#include "console/Text.h"
#include "flow/ConfigValues.h"
#include "flow/Session.h"
#include "screens/ScreenTexts.h"

namespace kv {

// Where the explanation of every page and entry screen begins.
inline constexpr int kParagraphRow = 9;

// Each line from column 1, each ended by a line end.
void printParagraph(Console& console, Paragraph paragraph);

// The opening every entry screen shares: a cleared viewport, the paragraph from
// row 9 and one empty row below it.
void beginEntryScreen(Console& console, Paragraph paragraph);

// Paints a field of width columns where the cursor stands (a field starts where its
// label ended) and lets the user keep or retype startText there.
Text editNewField(Session& session, std::string_view startText, int width);

// The row of a screen table that sets entry; every table covers its own entries.
template <typename Row>
const Row& rowForEntry(std::span<const Row> table, EntryNumber entry) {
  const auto row = std::find_if(table.begin(), table.end(),
                                [entry](const Row& candidate) { return candidate.entry == entry; });
  if (row == table.end()) throw std::out_of_range("no screen row for this entry");
  return *row;
}

}  // namespace kv
