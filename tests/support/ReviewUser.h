#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/ScreenDump.h"
#include "support/ScriptedTerminal.h"

namespace kv::test {

// A user who gets through every page and entry screen with keys that each of them
// takes, and types the scripted keys only at the review screen's prompt. Tests of the
// review and of the file writer run the program with it without depending on what the
// entry screens show or ask.
class ReviewUser : public ScriptedTerminal {
 public:
  explicit ReviewUser(std::initializer_list<std::string> reviewKeys = {}, bool interactive = false)
      : ScriptedTerminal(reviewKeys, interactive) {}

  Key waitKey() override {
    const Console& screen = frames.back();
    if (showsReviewPrompt(screen)) {
      reviewFrames.push_back(screen);
      Key key = ScriptedTerminal::waitKey();
      if (atReview) atReview();
      return key;
    }
    // A screen that never lets go would otherwise hang the test.
    if (++otherKeys_ > kMaxOtherKeys) throw ProgramExit{ExitReason::InputExhausted};
    if (showsPromptAtCursor(screen, kContinuePrompt)) return continueKey;
    // Some answer among these suits a choice of port or speed, a yes-or-no question and
    // a field alike; the keys a screen does not take it drops.
    static constexpr std::string_view kAnswers[] = {"N", "1", "\r"};
    return Key(kAnswers[otherKeys_ % 3]);
  }

  static bool showsReviewPrompt(const Console& screen) {
    return screen.cursorRow() == 22 && showsPromptAtCursor(screen, kReviewPrompt);
  }

  // The screen at every wait of the review prompt.
  std::vector<Console> reviewFrames;
  // Runs at every wait of the review prompt, once the key is taken.
  std::function<void()> atReview;
  // What this user presses at a continue prompt.
  Key continueKey = "\r";

 private:
  static constexpr std::string_view kContinuePrompt = "Press RETURN to continue or ESCAPE to end. ";
  static constexpr std::string_view kReviewPrompt = "Press ABCDEFGHIJK to change any one entry. ";
  static constexpr int kPromptColumn = 20;
  static constexpr int kMaxOtherKeys = 1000;

  static bool showsPromptAtCursor(const Console& screen, std::string_view prompt) {
    const int end = kPromptColumn + static_cast<int>(prompt.size());
    return screen.cursorColumn() == end &&
           rowText(screen, screen.cursorRow()).substr(kPromptColumn - 1, prompt.size()) == prompt;
  }

  int otherKeys_ = 0;
};

}  // namespace kv::test
