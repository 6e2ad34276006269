/*
 * Runs the review screen on a framed screen with a scripted ReviewUser. It checks the frames the
 * user records, the values left in the session and the kv.cnf in a temporary directory. ReviewRun
 * builds a fresh Session for each run and returns the ExitReason carried by the ProgramExit that
 * ends it. freshReview gives the reference drawing that redraws are compared with. The cases cover
 * letters that revise one entry, Return that writes and clears, Escape that ends without writing,
 * and dropped keys.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "flow/ReviewScreen.h"
#include "flow/writer/ConfigFileWriter.h"
#include "support/FramedScreen.h"
#include "support/Keys.h"
#include "support/ReviewUser.h"
#include "support/ScreenChecks.h"
#include "support/ScreenDump.h"
#include "support/TemporaryDirectory.h"

namespace kv {
namespace {

using test::kEsc;
using test::ReviewUser;
using test::screenText;
using test::trimmedRow;

// Slot n holds "value n": no entry screen stores that, so a changed slot shows.
ConfigValues markedValues() {
  ConfigValues values;
  for (EntryNumber entry = 1; entry <= kEntryCount; ++entry)
    values.set(entry, "value " + std::to_string(entry));
  return values;
}

// One run of the review screen on a framed screen, with its own directory for KV.CNF.
class ReviewRun {
 public:
  // Returns how the run ended.
  ExitReason start(ReviewUser& user, const ConfigValues& values) {
    // A new Session replaces any earlier one and uses the run's directory. That directory already
    // exists, so a test can put a kv.cnf there before starting.
    session_.emplace(user, directory_.path());
    session_->values = values;
    session_->console = test::framedScreen();
    try {
      showReview(*session_);
    } catch (const ProgramExit& end) {
      return end.reason;
    }
  }

  const ConfigValues& values() const { return session_->values; }
  const Console& screen() const { return session_->console; }
  const std::filesystem::path& directory() const { return directory_.path(); }

 private:
  test::TemporaryDirectory directory_;
  std::optional<Session> session_;
};

// The review of values, drawn once on a fresh screen.
Console freshReview(const ConfigValues& values) {
  // Escape alone ends the run right after the first drawing.
  ReviewUser user{kEsc};
  ReviewRun run;
  run.start(user, values);
  return user.reviewFrames.at(0);
}

TEST(ReviewScreen, ShowsEveryValueAsStored) {
  ConfigValues values = markedValues();
  values.set(1, "1");
  values.set(2, "AT\"Z");
  values.set(3, "");
  values.set(8, " ");
  values.set(9, "0123456789012345678901234567890123456789");
  ReviewUser user{kEsc};
  ReviewRun run;
  run.start(user, values);
  ASSERT_EQ(user.reviewFrames.size(), 1u);
  const Console& screen = user.reviewFrames[0];

  // Values start in column 35, after 34 blanks of label space.
  const std::string labels(34, ' ');
  const std::vector<std::string> expected = {
      std::string(16, ' ') + "You have entered the following values for KV.CNF",
      "",
      labels + "a) \"1\"",
      labels + "b) \"AT\"Z\"",
      labels + "c) \"\"",
      labels + "d) \"value 4\"",
      labels + "e) \"value 5\"",
      labels + "f) \"value 6\"",
      labels + "g) \"value 7\"",
      labels + "h) \" \"",
      labels + "i) \"0123456789012345678901234567890123456789\"",
      labels + "j) \"value 10\"",
      labels + "k) \"value 11\"",
      "",
      std::string(19, ' ') + "Press RETURN to write file and end.",
      std::string(19, ' ') + "Press ESCAPE to end without writing file.",
      std::string(19, ' ') + "Press ABCDEFGHIJK to change any one entry.",
  };
  // Only rows 6 to 22 carry the review, so expected[row - 6] lines them up. Rows 2 to 5, 23 and 24
  // must stay blank, and the bars are checked separately.
  for (int row = 2; row <= 24; ++row) {
    const bool drawn = row >= 6 && row <= 22;
    EXPECT_EQ(trimmedRow(screen, row), drawn ? expected[row - 6] : "") << "row " << row;
  }
  // Worked: "i) \"" fills columns 35 to 38, the 40-character value fills 39 to 78, and the closing
  // quote lands in 79.
  EXPECT_EQ(screen.cell(16, 79).code, '"');  // the longest value ends in column 79
  EXPECT_TRUE(test::barsIntact(screen));
  EXPECT_EQ(screen.cursorRow(), 22);
  EXPECT_EQ(screen.cursorColumn(), 63);
}

TEST(ReviewScreen, ValuesStandOutInBrightWhite) {
  ReviewUser user{kEsc};
  ReviewRun run;
  run.start(user, markedValues());
  const Console& screen = user.reviewFrames.at(0);
  struct Span {
    int row, first, last, foreground;
  };
  const Span spans[] = {{6, 17, 64, 11},  {8, 35, 45, 15},  {18, 35, 46, 15},
                        {20, 20, 54, 11}, {21, 20, 60, 11}, {22, 20, 62, 11}};
  // Each span must hold its foreground on background 0, whatever character each cell has.
  for (const Span& span : spans)
    for (int column = span.first; column <= span.last; ++column)
      EXPECT_EQ(
          screen.cell(span.row, column),
          (Cell{screen.cell(span.row, column).code, static_cast<std::uint8_t>(span.foreground), 0}))
          << "row " << span.row << " column " << column;
  // After drawing, foreground 11 is left in force.
  EXPECT_EQ(screen.foreground(), 11);
}

// Each letter runs its own entry's screen, which changes that slot alone, and the
// review is then drawn afresh.
TEST(ReviewScreen, EachLetterRunsItsEntryAndRedrawsTheReview) {
  for (EntryNumber entry = 1; entry <= kEntryCount; ++entry) {
    SCOPED_TRACE("entry " + std::to_string(entry));
    // Entry n is chosen with the letter 'A' + n - 1, so entry 11 is K.
    ReviewUser user{std::string(1, static_cast<char>('A' + entry - 1)), kEsc};
    ReviewRun run;
    EXPECT_EQ(run.start(user, markedValues()), ExitReason::Restored);
    ASSERT_EQ(user.reviewFrames.size(), 2u);
    for (EntryNumber other = 1; other <= kEntryCount; ++other) {
      if (other == entry)
        EXPECT_NE(run.values().get(other), markedValues().get(other));
      else
        EXPECT_EQ(run.values().get(other), markedValues().get(other));
    }
    // The redraw must equal a fresh drawing of the new values, in both text and colours.
    EXPECT_EQ(screenText(user.reviewFrames[1]), screenText(freshReview(run.values())));
    EXPECT_EQ(test::colourMap(user.reviewFrames[1]), test::colourMap(freshReview(run.values())));
    EXPECT_FALSE(std::filesystem::exists(run.directory() / "kv.cnf"));
  }
}

TEST(ReviewScreen, SmallLettersFoldAndOtherKeysAreDropped) {
  // Only c is a letter the review takes. z and l lie beyond K, and the remaining keys are not
  // letters.
  ReviewUser user{"c", "z", "l", "5", " ", std::string("\0;", 2), "\b", kEsc};
  ReviewRun run;
  EXPECT_EQ(run.start(user, markedValues()), ExitReason::Restored);
  // Eight frames: the first drawing, the redraw after c, and one frame for each of the six dropped
  // keys.
  ASSERT_EQ(user.reviewFrames.size(), 8u);
  EXPECT_NE(run.values().get(3), markedValues().get(3));
  for (EntryNumber other : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11})
    EXPECT_EQ(run.values().get(other), markedValues().get(other));
  // Dropped keys leave no trace on the screen.
  for (std::size_t wait = 2; wait < user.reviewFrames.size(); ++wait)
    EXPECT_EQ(user.reviewFrames[wait], user.reviewFrames[1]);
}

TEST(ReviewScreen, RevisesAsOftenAsAsked) {
  ReviewUser user{"A", "k", "K", "b", "A", kEsc};
  ReviewRun run;
  EXPECT_EQ(run.start(user, markedValues()), ExitReason::Restored);
  // Five letters, small or capital, give five redraws after the first drawing.
  EXPECT_EQ(user.reviewFrames.size(), 6u);
  EXPECT_EQ(screenText(user.reviewFrames.back()), screenText(freshReview(run.values())));
  // Entries 1, 2 and 11 were revised, so only 3 to 10 are checked unchanged.
  for (EntryNumber untouched = 3; untouched <= 10; ++untouched)
    EXPECT_EQ(run.values().get(untouched), markedValues().get(untouched));
}

TEST(ReviewScreen, ReturnWritesTheFileAndClearsTheScreen) {
  ReviewRun run;
  // 400 bytes of old content show the file is replaced whole, not partly overwritten.
  test::writeFile(run.directory() / "kv.cnf", std::string(400, 'x'));
  ReviewUser user{"C", "\r"};
  EXPECT_EQ(run.start(user, markedValues()), ExitReason::Restored);
  EXPECT_EQ(test::readFile(run.directory() / "kv.cnf"), formatConfigFile(run.values()));
  // After Return, every cell must be a blank in light grey on black.
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column)
      ASSERT_EQ(run.screen().cell(row, column), (Cell{' ', 7, 0}));
}

TEST(ReviewScreen, EscapeEndsWithoutWriting) {
  ReviewRun run;
  test::writeFile(run.directory() / "kv.cnf", "old contents");
  ReviewUser user{kEsc};
  EXPECT_EQ(run.start(user, markedValues()), ExitReason::Restored);
  EXPECT_EQ(test::readFile(run.directory() / "kv.cnf"), "old contents");
  // The directory must hold kv.cnf and nothing else.
  EXPECT_EQ(test::namesIn(run.directory()), std::set<std::string>{"kv.cnf"});
}

TEST(ReviewScreen, EscapeInARevisedEntryEndsWithoutWriting) {
  ReviewUser user{"A", "\r"};
  // With Escape as the continue key the run ends inside entry A's screen. The review is never
  // redrawn and the directory stays empty.
  user.continueKey = kEsc;
  ReviewRun run;
  EXPECT_EQ(run.start(user, markedValues()), ExitReason::Restored);
  EXPECT_EQ(user.reviewFrames.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(run.directory()));
}

}  // namespace
}  // namespace kv
