/*
 * Checks whether a window of a given size can hold the 80-column, 25-row screen, and which rows it
 * shows around the cursor. Each PlacementCase feeds one parameterized test, which calls screenFits
 * and, only for fitting cases, shownRowsFor.
 */
#include <gtest/gtest.h>

#include "terminal/ScreenPlacement.h"

namespace kv {
namespace {

struct PlacementCase {
  const char* name;
  std::optional<WindowSize> size;
  int cursorRow;
  bool fits;
  // The first shown row and the row count; left empty for cases that don't fit, because the test
  // never reads them then.
  ShownRows rows;
};

// Lets gtest name a failing case instead of dumping its bytes.
void PrintTo(const PlacementCase& placement, std::ostream* out) {
  *out << placement.name;
}

class ScreenPlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(ScreenPlacement, FitsAndShowsTheRowsThatMatter) {
  const PlacementCase& placement = GetParam();
  EXPECT_EQ(screenFits(placement.size), placement.fits);
  if (placement.fits) {
    const ShownRows rows = shownRowsFor(placement.size, placement.cursorRow);
    EXPECT_EQ(rows.first, placement.rows.first);
    EXPECT_EQ(rows.count, placement.rows.count);
  }
}

// With 24 rows and the cursor on row 25, the first shown row is 2, so rows 2 to 25 (24 rows) are
// shown. With the cursor on row 24, or on the title row 1, row 1 stays first. An unknown size
// counts as fitting and shows all 25 rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenPlacement,
    testing::Values(
        PlacementCase{"WholeScreen", WindowSize{80, 25}, 25, true, {1, 25}},
        PlacementCase{"Larger", WindowSize{132, 50}, 25, true, {1, 25}},
        PlacementCase{"UnknownSize", std::nullopt, 25, true, {1, 25}},
        PlacementCase{"TwentyFourRowsCursorInTheViewport", WindowSize{80, 24}, 24, true, {1, 24}},
        PlacementCase{"TwentyFourRowsCursorOnTheTitle", WindowSize{100, 24}, 1, true, {1, 24}},
        PlacementCase{"TwentyFourRowsCursorOnRow25", WindowSize{80, 24}, 25, true, {2, 24}},
        PlacementCase{"TwentyThreeRows", WindowSize{80, 23}, 2, false, {}},
        PlacementCase{"SeventyNineColumns", WindowSize{79, 25}, 2, false, {}},
        PlacementCase{"SeventyByTwenty", WindowSize{70, 20}, 2, false, {}}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kv
