/*
 * Holds the one table of entry rules, one row per entry in entry order, and the folding of typed
 * text to capitals. The static_assert keeps the table's length equal to kEntryCount, so
 * entryRule's range check covers every row and nothing beyond.
 */
#include "screens/EntryRules.h"

#include <stdexcept>

#include "console/KeyPrompts.h"

namespace kv {

namespace {

constexpr EntryChoice kPortChoices[] = {{'1', "1"}, {'2', "2"}};
// Each speed's key is its first digit, so the three keys differ.
constexpr EntryChoice kSpeedChoices[] = {{'3', "300"}, {'1', "1200"}, {'2', "2400"}};

constexpr int kCommandWidth = 40;
constexpr int kFileNameWidth = 40;

using enum EntryKind;

constexpr std::optional<StatedNumber> kNothingStated;

// Entry, kind, distributed, choices, field width, starting text, capitals, stated.
constexpr EntryRule kEntryRules[] = {
    {1, Choice, "1", kPortChoices, 0, "", false, kNothingStated},
    {2, Typed, "ATZ", {}, kCommandWidth, "ATZ", true, kNothingStated},
    {3, Choice, "1200", kSpeedChoices, 0, "", false, kNothingStated},
    {4, Typed, "ATDT", {}, kCommandWidth, "ATDT", true, kNothingStated},
    {5, Typed, "9999", {}, 4, "9999", false, StatedNumber{0, 9999, 4}},
    {6, Typed, "45", {}, 2, "45", false, StatedNumber{30, 60, 0}},
    {7, Typed, "10", {}, 2, "10", false, StatedNumber{10, 50, 0}},
    {8, Transfer, kNotUsed, {}, kFileNameWidth, "ZMODEMU", false, kNothingStated},
    {9, Transfer, kNotUsed, {}, kFileNameWidth, "ZMODEMD", false, kNothingStated},
    {10, Transfer, kNotUsed, {}, kFileNameWidth, "Puma s", false, kNothingStated},
    {11, Transfer, kNotUsed, {}, kFileNameWidth, "Puma r", false, kNothingStated},
};
static_assert(std::size(kEntryRules) == kEntryCount);

}  // namespace

const EntryRule& entryRule(EntryNumber entry) {
  // Entry 0 or 12 throws out_of_range instead of reading outside the table; entry 5 gives the
  // fifth row.
  if (entry < 1 || entry > kEntryCount) throw std::out_of_range("no entry with this number");
  return kEntryRules[entry - 1];
}

Text storedFromField(const EntryRule& rule, Text typed) {
  if (!rule.storesCapitals) return typed;
  // Each byte is folded alone, as a one-character view, and replaced by the first byte of the
  // result.
  for (char& c : typed) c = foldToUpper(std::string_view(&c, 1))[0];
  return typed;
}

}  // namespace kv
