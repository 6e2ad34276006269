#pragma once

#include <string_view>

#include "console/Console.h"

namespace kv::test {

// The bar texts the framing draws; screens must never touch the bars.
inline constexpr std::string_view kTitleSentinel = "Title bar";
inline constexpr std::string_view kNoticeSentinel = "Notice bar";

// The screen every page starts from, as the driver frames it: bars on rows 1 and 25 in
// 14 on 1, the viewport rows 2 to 24 cleared in 11 on 0, the cursor hidden in row 2,
// column 1.
Console framedScreen();

}  // namespace kv::test
