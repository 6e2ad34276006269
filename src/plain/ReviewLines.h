#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// What plain mode says of the review, so that it can be followed by ear.

// A row of values, "b) "ATZ"", as "B: Modem initialization string: "ATZ"": the key to
// press (a letter alone before a parenthesis is heard as the article), the setting's
// name, and the value, where an empty one is said as "empty" and one blank as "not
// used". Nothing for any other row, or where accepted does not take the row's letter.
std::optional<std::string> reviewLine(std::string_view row, std::string_view accepted);

// A prompt with every word of three or more letters in a row that accepted takes,
// "ABCDEFGHIJK", said as the range "A-to-K".
std::string withLetterRanges(std::string_view prompt, std::string_view accepted);

}  // namespace kv
