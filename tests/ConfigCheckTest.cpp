/*
 * Checks that checkConfigFile reports each way some KV.CNF contents depart from the expected form
 * as a Finding. The expected form is eleven lines, each one value between double quotes, ending in
 * CR LF and fitting its field. Each Finding carries a line number, what is wrong and what would be
 * right. Most cases start from the distributed file with one line swapped out, and each expects
 * its findings in order. A last test pins the exact wording describe produces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "answers/ConfigCheck.h"
#include "support/ConfigFileWrites.h"

namespace kv {
namespace {

// KV.CNF with line n (1 to 11) in place of the distributed one; line holds its framing.
std::string withLine(int n, const std::string& line) {
  // Each line other than n is rebuilt from the distributed values with quotes and CR LF, so only
  // the swapped line can cause a finding.
  std::string file;
  for (int entry = 1; entry <= kEntryCount; ++entry)
    file += entry == n ? line : "\"" + test::kDistributedValues[entry - 1] + "\"\r\n";
  return file;
}

// findings lists, in the order they must be reported, each finding's line and a fragment of its
// wrong text.
struct CheckCase {
  const char* name;
  std::string contents;
  std::vector<std::pair<int, std::string>> findings;  // line, a part of what is wrong
};

const CheckCase kCheckCases[] = {
    {"Distributed", test::kDistributedFile, {}},
    {"Empty", "", {{1, "the file is empty"}}},
    {"ByteOrderMark", "\xEF\xBB\xBF" + test::kDistributedFile, {{1, "a byte order mark"}}},
    {"LineFeedsAlone", withLine(3, "\"1200\"\n"), {{3, "the line ends in LF alone"}}},
    {"CarriageReturnsAlone", withLine(5, "\"9999\"\r"), {{5, "the line ends in CR alone"}}},
    {"NoLineEndAtTheEnd",
     test::kDistributedFile.substr(0, test::kDistributedFile.size() - 2),
     {{11, "the line has no line end"}}},
    {"TooFewLines",
     test::kDistributedFile.substr(0, 42),  // the first six lines
     {{7, "the file ends after 6 lines"}}},
    {"MoreAfterTheEleventhLine",
     test::kDistributedFile + "\x1a",
     {{12, "more follows the eleventh line"}}},
    {"AnEmptyLineAtTheEnd", test::kDistributedFile + "\r\n", {{12, "more follows"}}},
    {"NoQuotes", withLine(2, "ATZ\r\n"), {{2, "not a value between double quotes"}}},
    {"BlankAfterTheQuote", withLine(4, "\"ATDT\" \r\n"), {{4, "not a value between"}}},
    {"LongerThanForty",
     withLine(8, "\"" + std::string(41, 'x') + "\"\r\n"),
     {{8, "upload1 \"" + std::string(41, 'x') + "\" is 41 characters long"}}},
    {"NotAPort", withLine(1, "\"COM1\"\r\n"), {{1, "port \"COM1\" is not one of"}}},
    {"NotASpeed", withLine(3, "\"9600\"\r\n"), {{3, "speed \"9600\" is not one of"}}},
    {"WiderThanItsField", withLine(6, "\"120\"\r\n"), {{6, "wait \"120\" is 3 characters long"}}},
    {"SmallLetters", withLine(2, "\"at&f\"\r\n"), {{2, "init \"at&f\" has small letters"}}},
    {"BlanksAtTheEnds",
     withLine(4, "\" ATDT\"\r\n"),
     {{4, "dial \" ATDT\" has blanks at its ends"}}},
    {"ATab", withLine(9, "\"a\tb\"\r\n"), {{9, "holds a character its field cannot take"}}},
    {"OutsideTheStatedRange",
     withLine(7, "\"60\"\r\n"),
     {{7, "pages \"60\" is outside the range"}}},
    {"PhoneNotFourDigits", withLine(5, "\"12\"\r\n"), {{5, "phone \"12\" is not 4 digits"}}},
    {"EmptyTransferIsAFieldLeftEmpty", withLine(10, "\"\"\r\n"), {}},
    {"QuoteInsideAValue", withLine(2, "\"AT\"Z\"\r\n"), {}},
    {"EveryDepartureInOneRun",
     "\xEF\xBB\xBF\"3\"\r\n\"atz\"\n\"1200\"\r\n",
     {{1, "a byte order mark"},
      {1, "port \"3\""},
      {2, "has small letters"},
      {2, "LF alone"},
      {4, "the file ends after 3 lines"}}},
};

class ConfigCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(ConfigCheck, FindsEveryDeparture) {
  const std::vector<Finding> found = checkConfigFile(GetParam().contents);
  const auto& expected = GetParam().findings;
  // On a count mismatch, the lambda lists every finding actually returned, since the element
  // checks below would not run.
  ASSERT_EQ(found.size(), expected.size()) << [&] {
    std::string all;
    for (const Finding& finding : found) all += describe("kv.cnf", finding);
    return all;
  }();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(describe("kv.cnf", found[i]));
    EXPECT_EQ(found[i].line, expected[i].first);
    // Matching only a fragment keeps the test independent of the full wording; every finding must
    // still offer a non-empty right text.
    EXPECT_NE(found[i].wrong.find(expected[i].second), std::string::npos);
    EXPECT_FALSE(found[i].right.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigCheck, testing::ValuesIn(kCheckCases),
                         [](const testing::TestParamInfo<CheckCase>& info) {
                           return std::string(info.param.name);
                         });

// Each finding is described as "file:line: wrong; right would be right" on its own line, in the
// order the checks report them.
TEST(ConfigCheck, SaysWhatWouldBeRight) {
  std::string said;
  for (const Finding& finding : checkConfigFile(withLine(2, "\"at&f\"\n")))
    said += describe("KV.CNF", finding);
  EXPECT_EQ(said,
            "KV.CNF:2: init \"at&f\" has small letters, which its screen stores as capitals; "
            "\"AT&F\" would be right\n"
            "KV.CNF:2: the line ends in LF alone; CR LF would be right\n");
}

}  // namespace
}  // namespace kv
