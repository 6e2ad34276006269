/*
 * Checks two text helpers with tables of cases. reviewLine turns one shown row of the review into
 * a spoken line naming the setting and its value. It gives nothing when the row is not a review
 * row or the accepted keys are not the review's. withLetterRanges shortens a run of accepted
 * letters into a range.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "plain/ReviewLines.h"

namespace kv {
namespace {

// Split into two literals because a hex escape takes every hex digit after it, so a single literal
// would read the letters A to F into the escape.
constexpr std::string_view kReviewKeys =
    "\r\x1b"
    "ABCDEFGHIJK";

struct ReviewCase {
  const char* name;
  std::string row;
  std::string_view accepted;
  std::optional<std::string> said;
};

const ReviewCase kReviewCases[] = {
    // The value's sound tells an empty one from one blank and both from a value.
    {"Value", "b) \"ATZ\"", kReviewKeys, "B: Modem initialization string: \"ATZ\""},
    {"Empty", "d) \"\"", kReviewKeys, "D: Modem dialing command: empty"},
    {"OneBlank", "k) \" \"", kReviewKeys, "K: Download protocol 2: not used"},
    {"TwoBlanks", "h) \"  \"", kReviewKeys, "H: Upload protocol 1: \"  \""},
    {"QuoteInside", "i) \"a\"b\"", kReviewKeys, "I: Download protocol 1: \"a\"b\""},
    {"FirstEntry", "a) \"1\"", kReviewKeys, "A: Communication port: \"1\""},
    // Only the review's rows, at the review.
    {"LetterNotTaken", "l) \"1\"", kReviewKeys, std::nullopt},
    {"AnotherChoice", "a) \"1\"", "12", std::nullopt},
    {"NoClosingMark", "a) \"1", kReviewKeys, std::nullopt},
    {"CapitalLetter", "A) \"1\"", kReviewKeys, std::nullopt},
    {"ParagraphRow", "1)  Communication port number.", kReviewKeys, std::nullopt},
    {"Heading", "You have entered the following values for KV.CNF", kReviewKeys, std::nullopt},
};

class ReviewLines : public testing::TestWithParam<ReviewCase> {};

TEST_P(ReviewLines, NameTheSettingAndSayTheValue) {
  // A nullopt case expects the row to be rejected outright rather than said in some reduced form.
  EXPECT_EQ(reviewLine(GetParam().row, GetParam().accepted), GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReviewLines, testing::ValuesIn(kReviewCases),
                         [](const testing::TestParamInfo<ReviewCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(LetterRanges, ARunOfTheKeysIsSaidAsARange) {
  const struct {
    std::string_view prompt;
    std::string_view accepted;
    std::string said;
  } cases[] = {
      {"Press ABCDEFGHIJK to change any one entry.", kReviewKeys,
       "Press A-to-K to change any one entry."},
      {"Press ABCDEFGHIJK.", kReviewKeys, "Press A-to-K."},
      {"ABC", "ABC", "A-to-C"},
      // Not every letter a key, not a word of its own, or too short to be a run.
      {"Press ABCDEFGHIJKL now", kReviewKeys, "Press ABCDEFGHIJKL now"},
      {"Press XABCD now", kReviewKeys, "Press XABCD now"},
      {"Press AB now", kReviewKeys, "Press AB now"},
      {"With DSZ ZMODEM", kReviewKeys, "With DSZ ZMODEM"},
      {"Press ABCDEFGHIJK", "12", "Press ABCDEFGHIJK"},
  };
  // Going by the cases, a run becomes a range only when it is a whole word of at least three
  // letters, each an accepted key. Anything else comes back unchanged.
  for (const auto& c : cases) EXPECT_EQ(withLetterRanges(c.prompt, c.accepted), c.said) << c.prompt;
}

}  // namespace
}  // namespace kv
