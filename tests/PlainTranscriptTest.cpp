#include <gtest/gtest.h>

#include <string>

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

  Console screen;
  PlainTranscript transcript;
};

TEST_F(PlainTranscriptTest, TitleOnceThenTheTextInReadingOrderThenThePrompt) {
  page({"    KV.CNF is a small file", "", "of eleven lines."});
  continuePrompt();
  EXPECT_EQ(transcript.linesAt(screen, kContinue),
            "Kestrovane Configuration Utility\nKV.CNF is a small file\nof eleven lines.\n" +
                kContinueLine);
  // Asked again, as after a refused line: only the prompt, and no title.
  EXPECT_EQ(transcript.linesAt(screen, kContinue), kContinueLine);
}

TEST_F(PlainTranscriptTest, AnEchoAfterThePromptIsSaidAlone) {
  page({" 1)  Communication port number."});
  screen.printLine("");
  screen.print("Select COM1 or COM2 by pressing 1 or 2: ");
  EXPECT_EQ(transcript.linesAt(screen, kPort),
            "Kestrovane Configuration Utility\n1)  Communication port number.\n"
            "Select COM1 or COM2 by pressing 1 or 2:\n");
  screen.printLine("2");
  continuePrompt();
  EXPECT_EQ(transcript.linesAt(screen, kContinue), "2\n" + kContinueLine);
}

TEST_F(PlainTranscriptTest, AFieldShowsItsValueInBracketsAndWhatIsTypedThereIsNotRepeated) {
  page({" 2)  Modem initialization string."});
  screen.printLine("");
  screen.print("Initialization string: ");
  screen.setColours(kFieldColours);
  screen.print("ATZ" + std::string(37, ' '));
  screen.locate(std::nullopt, 24, true);
  EXPECT_EQ(transcript.linesAt(screen, KeyRequest::field(24, 63)),
            "Kestrovane Configuration Utility\n2)  Modem initialization string.\n"
            "Initialization string: [ATZ]\n");
  // The user's terminal echoed the line typed; the field now shows it.
  screen.print("at&f" + std::string(36, ' '));
  screen.setColours(kExplanationColours);
  screen.printLine("");
  continuePrompt();
  EXPECT_EQ(transcript.linesAt(screen, kContinue), kContinueLine);
}

// A row that reads as the one before it at the same place still belongs to a new
// screen, and a listener needs the whole of it.
TEST_F(PlainTranscriptTest, ANewScreenIsSaidWholeWhereItsRowsRepeatTheLastOne) {
  page({"The same first line", "Only on the first screen"});
  continuePrompt();
  transcript.linesAt(screen, kContinue);
  page({"The same first line", "Only on the second screen"});
  continuePrompt();
  EXPECT_EQ(transcript.linesAt(screen, kContinue),
            "The same first line\nOnly on the second screen\n" + kContinueLine);
}

class PlainTranscriptReport : public PlainTranscriptTest {
 protected:
  PlainTranscriptReport() {
    screen.clearViewport();
    screen.locate(20, 1);
    prompt("Press RETURN to write file and end.");
    screen.locate(22, 1);
    prompt("Press ABCDEFGHIJK to change any one entry. ");
    transcript.linesAt(screen, KeyRequest::choice("\r\x1b"
                                                  "ABCDEFGHIJK",
                                                  true));
    screen.printPlain("\r\nDisk full in module KV-SETUP at address 1A2F:00B6\r\n");
  }
  const std::string kReportLine = "Disk full in module KV-SETUP at address 1A2F:00B6\n";
};

TEST_F(PlainTranscriptReport, WithoutAWaitItIsSaidAtTheEnd) {
  EXPECT_EQ(transcript.linesAtEnd(screen), kReportLine);
}

// The report's last line end scrolls the whole screen, bars and all: nothing new.
TEST_F(PlainTranscriptReport, AtItsKeyWaitItIsSaidOnceThoughTheScreenScrollsAfter) {
  screen.printPlain("\r\nHit any key to return to system");
  EXPECT_EQ(transcript.linesAt(screen, kAnyKey), kReportLine + "Hit any key to return to system\n");
  screen.printPlain("\r\n");
  EXPECT_EQ(transcript.linesAtEnd(screen), "");
}

TEST_F(PlainTranscriptTest, TheExitScreenSaysNothing) {
  page({"Some text"});
  continuePrompt();
  transcript.linesAt(screen, kContinue);
  showExitScreen(screen);
  EXPECT_EQ(transcript.linesAtEnd(screen), "");
}

// Whatever the cells hold, only " " to "~" and line feeds are written.
TEST_F(PlainTranscriptTest, NoControlByteOrHighCodeIsSaid) {
  page(
      {"a\x01"
       "b\xc8"
       "c\xb5"
       "d\x1b[31m"});
  continuePrompt();
  EXPECT_EQ(transcript.linesAt(screen, kContinue),
            "Kestrovane Configuration Utility\na?b?c d?[31m\n" + kContinueLine);
}

}  // namespace
}  // namespace kv
