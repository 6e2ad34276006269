/*
 * Checks that LineSplitter turns a byte stream into lines the same way whatever size the reads
 * come in. It ends lines at LF, drops a CR only when it stands right before the LF, keeps every
 * other byte, and cuts and flags lines past kLongestLine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plain/LineSplitter.h"
#include "support/ScriptedLines.h"

namespace kv {
namespace {

using Line = test::SplitLine;

struct SplitCase {
  const char* name;
  std::string input;
  std::vector<Line> lines;
};

// Exactly the longest line allowed. In LongerIsCutAndMarked the two extra bytes yz are lost and
// the line is flagged, while the next line k comes through untouched.
const std::string kLongest(LineSplitter::kLongestLine, 'x');

const SplitCase kCases[] = {
    {"Nothing", "", {}},
    {"EmptyLines", "\n\n", {{"", false}, {"", false}}},
    {"Answers", "\n2\nat&f\n", {{"", false}, {"2", false}, {"at&f", false}}},
    {"CarriageReturnBeforeLineFeed", "y\r\n\r\n", {{"y", false}, {"", false}}},
    {"CarriageReturnInside", "a\rb\n", {{"a\rb", false}}},
    {"LastLineWithoutLineEnd", "\nn", {{"", false}, {"n", false}}},
    {"Longest", kLongest + "\n", {{kLongest, false}}},
    {"LongerIsCutAndMarked", kLongest + "yz\nk\n", {{kLongest, true}, {"k", false}}},
    {"ControlBytesKept", std::string("\x1b\0\x7f\n", 4), {{std::string("\x1b\0\x7f", 3), false}}},
};

class LineSplitting : public testing::TestWithParam<SplitCase> {};

// However the input arrives, in one read or byte by byte, the lines are the same.
TEST_P(LineSplitting, SameLinesWhateverTheReads) {
  // Reads of one or two bytes split the CR LF pair across reads, while reads of 4096 take each
  // input whole.
  for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{4096}})
    EXPECT_EQ(test::splitLines(GetParam().input, [size] { return size; }), GetParam().lines)
        << "reads of " << size;
}

INSTANTIATE_TEST_SUITE_P(Cases, LineSplitting, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SplitCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kv
