#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/ProgramExit.h"
#include "screens/EntryScreens.h"
#include "support/EntryGoldens.h"
#include "support/Keys.h"
#include "support/ScreenChecks.h"
#include "support/ScreenDump.h"

namespace kv {
namespace {

using test::kRet;

// The screen of entry on the framed screen at its first wait after keys.
Console screenAfter(EntryNumber entry, const std::vector<std::string>& keys) {
  test::FramedRun run(keys);
  EXPECT_THROW(entryScreen(entry)(run.session), ProgramExit) << "no wait after the keys";
  return run.terminal.frames.back();
}

struct Golden {
  const char* name;
  EntryNumber entry;
  std::vector<std::string> keys;
  std::string_view rows;  // rows 2 to 24 at the wait after the keys
};

void PrintTo(const Golden& golden, std::ostream* out) {
  *out << golden.name;
}

const Golden kTextGoldens[] = {
    {"ComPort", 1, {"1"}, test::kComPortGolden},
    {"InitString", 2, {kRet}, test::kInitStringGolden},
    {"InitialSpeed", 3, {"2"}, test::kInitialSpeedGolden},
    {"DialCommand", 4, {kRet}, test::kDialCommandGolden},
    {"PhoneDigits", 5, {kRet}, test::kPhoneDigitsGolden},
    {"CarrierWait", 6, {kRet}, test::kCarrierWaitGolden},
    {"ScrollbackPages", 7, {kRet}, test::kScrollbackPagesGolden},
    {"UploadProtocol1", 8, {"Y", kRet}, test::kUploadProtocol1Golden},
    {"DownloadProtocol1", 9, {"Y", kRet}, test::kDownloadProtocol1Golden},
    {"UploadProtocol2", 10, {"Y", kRet}, test::kUploadProtocol2Golden},
    {"DownloadProtocol2", 11, {"Y"}, test::kDownloadProtocol2Golden},
};

class EntryTextGolden : public ::testing::TestWithParam<Golden> {};

TEST_P(EntryTextGolden, RowsTwoToTwentyFour) {
  const Golden& golden = GetParam();
  EXPECT_EQ(test::viewportText(screenAfter(golden.entry, golden.keys)), golden.rows);
}

INSTANTIATE_TEST_SUITE_P(Screens, EntryTextGolden, ::testing::ValuesIn(kTextGoldens),
                         [](const auto& info) { return std::string(info.param.name); });

// The colours of one screen of each family, rows 2 to 24, beside the text goldens of
// the same screens: "." is light cyan on black, "W" bright white on black (the key
// names), "F" bright white on cyan (the field); see colourLetters.
constexpr std::string_view kChoiceColours = R"(











..........WW......WW............WW...W










)";

constexpr std::string_view kTypedColours = R"(













.......................FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF








)";

constexpr std::string_view kTransferColours = R"(
















..........................WW....W....WW....W

...........FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF



)";

const Golden kColourGoldens[] = {
    {"Choice", 1, {"1"}, kChoiceColours},
    {"Typed", 2, {kRet}, kTypedColours},
    {"Transfer", 8, {"Y", kRet}, kTransferColours},
};

class EntryColourGolden : public ::testing::TestWithParam<Golden> {};

TEST_P(EntryColourGolden, RowsTwoToTwentyFour) {
  const Golden& golden = GetParam();
  EXPECT_EQ(test::colourLetters(screenAfter(golden.entry, golden.keys), 2, 24), golden.rows);
}

INSTANTIATE_TEST_SUITE_P(Families, EntryColourGolden, ::testing::ValuesIn(kColourGoldens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kv
