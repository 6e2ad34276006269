#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/Banner.h"
#include "console/Palette.h"
#include "console/ProgramExit.h"
#include "plain/PlainTranscript.h"

namespace kv {
namespace {

constexpr KeyRequest kContinue = KeyRequest::choice("\r\x1b", false);
constexpr KeyRequest kPort = KeyRequest::choice("12", false);
constexpr KeyRequest kAnyKey{};
const std::string kContinueLine = "Press RETURN to continue or ESCAPE to end.\n";

// Small screens made as the program makes its own: the two bars, the viewport of rows
// 2 to 24, text from row 9 and prompts at column 20.
class PlainTranscriptTest : public testing::Test {
 protected:
  PlainTranscriptTest() {
    screen.clearScreen();
    drawBanner(screen, "Kestrovane Configuration Utility", 1, kBarColours);
    drawBanner(screen, "RETURN accepts or goes on; ESCAPE at a prompt ends without saving KV.CNF",
               25, kBarColours);
    screen.setViewport(2, 24);
    screen.setColours(kExplanationColours);
    screen.clearViewport();
  }

  void page(std::initializer_list<std::string_view> lines) {
    screen.clearViewport();
    screen.locate(9, 1);
    for (const std::string_view line : lines) screen.printLine(line);
  }
  void prompt(std::string_view text) {
    screen.tabTo(20);
    screen.print(text);
  }
  void continuePrompt() {
    screen.printLine("");
    prompt("Press RETURN to continue or ESCAPE to end. ");
  }
  // What is said before and at the wait for request, each line ended by a line feed.
  std::string linesAt(const KeyRequest& request) {
    const PlainQuestion question = transcript.questionAt(screen, request);
    return joined(question.lines) + question.prompt + '\n';
  }
  std::string linesAtEnd() { return joined(transcript.linesAtEnd(screen)); }
  static std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) (text += line) += '\n';
    return text;
  }

  Console screen;
  PlainTranscript transcript;
};

TEST_F(PlainTranscriptTest, TitleOnceThenTheTextInReadingOrderThenThePrompt) {
  page({"    KV.CNF is a small file", "", "of eleven lines."});
  continuePrompt();
  EXPECT_EQ(linesAt(kContinue),
            "Kestrovane Configuration Utility\nKV.CNF is a small file\nof eleven lines.\n" +
                kContinueLine);
  // Asked again, as after a refused line: only the prompt, and no title.
  EXPECT_EQ(linesAt(kContinue), kContinueLine);
}

TEST_F(PlainTranscriptTest, AnEchoAfterThePromptIsSaidAlone) {
  page({" 1)  Communication port number."});
  screen.printLine("");
  screen.print("Select COM1 or COM2 by pressing 1 or 2: ");
  EXPECT_EQ(linesAt(kPort),
            "Kestrovane Configuration Utility\n1)  Communication port number.\n"
            "Select COM1 or COM2 by pressing 1 or 2:\n");
  screen.printLine("2");
  continuePrompt();
  EXPECT_EQ(linesAt(kContinue), "2\n" + kContinueLine);
}

TEST_F(PlainTranscriptTest, AFieldShowsItsValueInBracketsAndWhatIsTypedThereIsNotRepeated) {
  page({" 2)  Modem initialization string."});
  screen.printLine("");
  screen.print("Initialization string: ");
  screen.setColours(kFieldColours);
  screen.print("ATZ" + std::string(37, ' '));
  screen.locate(std::nullopt, 24, true);
  EXPECT_EQ(linesAt(KeyRequest::field(24, 63)),
            "Kestrovane Configuration Utility\n2)  Modem initialization string.\n"
            "Initialization string: [ATZ]\n");
  // The user's terminal echoed the line typed; the field now shows it.
  screen.print("at&f" + std::string(36, ' '));
  screen.setColours(kExplanationColours);
  screen.printLine("");
  continuePrompt();
  EXPECT_EQ(linesAt(kContinue), kContinueLine);
}

// A row that reads as the one before it at the same place still belongs to a new
// screen, and a listener needs the whole of it.
TEST_F(PlainTranscriptTest, ANewScreenIsSaidWholeWhereItsRowsRepeatTheLastOne) {
  page({"The same first line", "Only on the first screen"});
  continuePrompt();
  linesAt(kContinue);
  page({"The same first line", "Only on the second screen"});
  continuePrompt();
  EXPECT_EQ(linesAt(kContinue), "The same first line Only on the second screen\n" + kContinueLine);
}

// A listener, or a braille display of any width, gets a paragraph as one line, so no
// line ends where the screen's width broke it; a table keeps a line a row.
TEST_F(PlainTranscriptTest, AParagraphIsOneLineAndATableRowIsOneLine) {
  page({"    KV.CNF is a small file of only", "eleven (11) lines.", "", "As", "Distributed",
        "Contents       Explanation", "", "\"1\"       communication port number    \"1\" OR \"2\"",
        "\"ATZ\"     modem initialization string"});
  continuePrompt();
  EXPECT_EQ(linesAt(kContinue),
            "Kestrovane Configuration Utility\n"
            "KV.CNF is a small file of only eleven (11) lines.\n"
            "As Distributed Contents       Explanation\n"
            "\"1\"       communication port number    \"1\" OR \"2\"\n"
            "\"ATZ\"     modem initialization string\n" +
                kContinueLine);
}

// Rows that do not start at the left edge, as prompts and the review's values, are
// lines of their own however close they stand.
TEST_F(PlainTranscriptTest, RowsAwayFromTheLeftEdgeAreLinesOfTheirOwn) {
  page({"A paragraph"});
  prompt("Press RETURN to write file and end.");
  screen.printLine("");
  screen.tabTo(20);
  screen.printLine("Press ESCAPE to end without writing file.");
  screen.printLine("Back at the left edge");
  continuePrompt();
  EXPECT_EQ(linesAt(kContinue),
            "Kestrovane Configuration Utility\nA paragraph\nPress RETURN to write file and end.\n"
            "Press ESCAPE to end without writing file.\nBack at the left edge\n" +
                kContinueLine);
}

// At the review each value is said with its setting's name, and the letters to press
// as a range; the same rows at another choice are said as they are.
TEST_F(PlainTranscriptTest, TheReviewNamesEachValueAndSaysItsLettersAsARange) {
  constexpr KeyRequest kReview = KeyRequest::choice(
      "\r\x1b"
      "ABCDEFGHIJK",
      true);
  screen.clearViewport();
  screen.locate(8, 1);
  for (const std::string_view row : {"a) \"1\"", "b) \"\"", "k) \" \""}) {
    screen.tabTo(35);
    screen.printLine(row);
  }
  screen.printLine("");
  prompt("Press ABCDEFGHIJK to change any one entry. ");
  const std::string review = linesAt(kReview);
  EXPECT_EQ(review,
            "Kestrovane Configuration Utility\nA: Communication port: \"1\"\n"
            "B: Modem initialization string: empty\nK: Download protocol 2: not used\n"
            "Press A-to-K to change any one entry.\n");
  PlainTranscript another;
  EXPECT_EQ(another.questionAt(screen, kPort).lines,
            (std::vector<std::string>{"Kestrovane Configuration Utility", "a) \"1\"", "b) \"\"",
                                      "k) \" \""}));
}

class PlainTranscriptReport : public PlainTranscriptTest {
 protected:
  PlainTranscriptReport() {
    screen.clearViewport();
    screen.locate(20, 1);
    prompt("Press RETURN to write file and end.");
    screen.locate(22, 1);
    prompt("Press ABCDEFGHIJK to change any one entry. ");
    linesAt(
        KeyRequest::choice("\r\x1b"
                           "ABCDEFGHIJK",
                           true));
    screen.printPlain("\r\nDisk full in module KV-SETUP at address 1A2F:00B6\r\n");
  }
  const std::string kReportLine = "Disk full in module KV-SETUP at address 1A2F:00B6\n";
};

TEST_F(PlainTranscriptReport, WithoutAWaitItIsSaidAtTheEnd) {
  EXPECT_EQ(linesAtEnd(), kReportLine);
}

// The report's last line end scrolls the whole screen, bars and all: nothing new.
TEST_F(PlainTranscriptReport, AtItsKeyWaitItIsSaidOnceThoughTheScreenScrollsAfter) {
  screen.printPlain("\r\nHit any key to return to system");
  EXPECT_EQ(linesAt(kAnyKey), kReportLine + "Hit any key to return to system\n");
  screen.printPlain("\r\n");
  EXPECT_EQ(linesAtEnd(), "");
}

TEST_F(PlainTranscriptTest, TheExitScreenSaysNothing) {
  page({"Some text"});
  continuePrompt();
  linesAt(kContinue);
  showExitScreen(screen);
  EXPECT_EQ(linesAtEnd(), "");
}

// Whatever the cells hold, only " " to "~" and line feeds are written.
TEST_F(PlainTranscriptTest, NoControlByteOrHighCodeIsSaid) {
  page(
      {"a\x01"
       "b\xc8"
       "c\xb5"
       "d\x1b[31m"});
  continuePrompt();
  EXPECT_EQ(linesAt(kContinue), "Kestrovane Configuration Utility\na?b?c d?[31m\n" + kContinueLine);
}

}  // namespace
}  // namespace kv
