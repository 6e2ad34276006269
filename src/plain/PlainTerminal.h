#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "console/ProgramExit.h"
#include "console/Terminal.h"
#include "plain/LineDevice.h"
#include "plain/PlainTranscript.h"

namespace kv {

// Plain mode's terminal under the unchanged screens. At a wait that needs an answer it
// says what the screen holds that was not said yet and the prompt, reads one line and
// hands out the keys the line stands for, one a wait; a line the wait cannot take is
// refused in one line and the question asked again, as it is after a suspend. The end
// of the input ends the run as the end of redirected input does.
//
// Where the output is a terminal, lines are broken at blanks to fit its width; at an
// interactive terminal the answer is typed on the question's line. Elsewhere every
// line is said whole, so a paragraph is one line.
//
// Answers from a file are taken strictly (Refusals::EndRun): the first line refused,
// or an input that ends before KV.CNF is written, ends the run, and answersFailure()
// says why in place of the last line.
class PlainTerminal : public Terminal {
 public:
  // What a line that a wait cannot take does.
  enum class Refusals {
    AskAgain,  // a user at a terminal: the question is asked again
    EndRun,    // answers from a file: the lines after it were written for other questions
  };

  explicit PlainTerminal(LineDevice& device, Refusals refusals = Refusals::AskAgain)
      : device_(device), refusals_(refusals) {}

  void present(const Console& screen) override { shown_ = screen; }
  Key waitKey(const KeyRequest& request) override;
  void discardKeys() override;
  bool isInteractive() const override { return device_.isInteractive(); }
  void pause(std::chrono::milliseconds duration) override { device_.pause(duration); }

  // Says what the screen the run ends on holds that was not said yet (a failure report
  // printed without a wait), then how the run ended; directory is where KV.CNF goes.
  // After answersFailure() the ending is that line's to say.
  void finish(const Console& screen, ExitReason reason, bool written, std::string_view directory);

  // With Refusals::EndRun, why the answers could not write KV.CNF, "line N: ...", for
  // standard error; empty when they could, or ended by ESCAPE.
  const std::string& answersFailure() const { return failure_; }

 private:
  void ask(const KeyRequest& request);
  bool take(const AnswerLine& line, const KeyRequest& request, std::span<const KeyWord> words,
            std::string_view prompt);
  [[noreturn]] void endAnswers(std::string failure);
  void say(std::span<const std::string> lines);
  void sayLine(std::string_view line);
  std::size_t lineWidth() const;
  void askQuestion(std::string_view prompt);
  Key handOut();

  LineDevice& device_;
  Refusals refusals_;
  PlainTranscript transcript_;
  Console shown_;
  std::string keys_;  // from the last line, one character a key
  std::size_t taken_ = 0;
  bool fieldHintSaid_ = false;
  bool questionOpen_ = false;  // a question waits on its line, not ended by a line feed
  int linesRead_ = 0;
  std::string failure_;
};

}  // namespace kv
