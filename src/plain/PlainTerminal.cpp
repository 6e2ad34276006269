#include "plain/PlainTerminal.h"

#include "plain/AnswersFailure.h"
#include "plain/KeyWords.h"
#include "plain/PlainEnding.h"
#include "plain/PlainWords.h"
#include "plain/WordWrap.h"

namespace kv {

Key PlainTerminal::waitKey(const KeyRequest& request) {
  while (taken_ == keys_.size()) ask(request);
  return handOut();
}

void PlainTerminal::discardKeys() {
  keys_.clear();
  taken_ = 0;
  device_.discardInput();
}

void PlainTerminal::finish(const Console& screen, ExitReason reason, bool written,
                           std::string_view directory) {
  if (questionOpen_) device_.write("\n");
  questionOpen_ = false;
  say(transcript_.linesAtEnd(screen));
  if (failure_.empty()) sayLine(endingLine(endingOf(reason, written), directory));
}

Key PlainTerminal::handOut() {
  return Key(1, keys_[taken_++]);
}

void PlainTerminal::ask(const KeyRequest& request) {
  const PlainQuestion question = transcript_.questionAt(shown_, request);
  say(question.lines);
  if (request.kind == KeyRequest::Kind::Field && !fieldHintSaid_) {
    sayLine(kFieldHint);
    fieldHintSaid_ = true;
  }
  const std::vector<KeyWord> words =
      request.kind == KeyRequest::Kind::Choice
          ? keyWordsOf(shown_, shown_.visibleRow(), request.accepted, request.fold)
          : std::vector<KeyWord>();
  for (;;) {
    askQuestion(question.prompt);
    const LineArrival arrival = device_.readLine();
    // Ctrl+D ends no line on the screen: the ending's line does.
    if (arrival.kind == LineArrival::Kind::Ended) {
      if (refusals_ == Refusals::EndRun) endAnswers(endedBefore(linesRead_ + 1, question.prompt));
      throw ProgramExit{ExitReason::InputExhausted};
    }
    questionOpen_ = false;
    if (arrival.kind != LineArrival::Kind::Line) continue;
    ++linesRead_;
    if (take(arrival.line, request, words, question.prompt)) return;
  }
}

// Takes the keys line stands for; false when the line is refused, with the reason said.
// Answers from a file end there instead.
bool PlainTerminal::take(const AnswerLine& line, const KeyRequest& request,
                         std::span<const KeyWord> words, std::string_view prompt) {
  PlainAnswer answer = answerFor(line, request, words);
  if (!answer.refusal.empty()) {
    if (refusals_ == Refusals::EndRun)
      endAnswers(refusedAt(linesRead_, line, prompt, answer.refusal));
    sayLine(answer.refusal);
    return false;
  }
  keys_ = std::move(answer.keys);
  taken_ = 0;
  return true;
}

// The run ends as when the input ends: nothing after this line was meant for what the
// program asks now.
void PlainTerminal::endAnswers(std::string failure) {
  failure_ = std::move(failure);
  throw ProgramExit{ExitReason::InputExhausted};
}

void PlainTerminal::say(std::span<const std::string> lines) {
  if (lines.empty()) return;
  const std::size_t width = lineWidth();
  std::string said;
  for (const std::string& line : lines) (said += wrapped(line, width)) += '\n';
  device_.write(said);
}

void PlainTerminal::sayLine(std::string_view line) {
  device_.write(wrapped(line, lineWidth()) + '\n');
}

// How wide a line may be said, measured once for what is said at once: 0 for whole
// lines. One column stays free: a terminal that wraps as soon as a line fills its width
// would otherwise leave an empty line after it.
std::size_t PlainTerminal::lineWidth() const {
  const int columns = device_.columns();
  return columns > 1 ? static_cast<std::size_t>(columns - 1) : 0;
}

// At an interactive terminal the question stays open, so the answer is typed on its
// line and the terminal's echo ends it; elsewhere nothing would end it.
void PlainTerminal::askQuestion(std::string_view prompt) {
  if (!device_.isInteractive()) return sayLine(prompt);
  // One more column for the blank after it, before the answer.
  const std::size_t width = lineWidth();
  device_.write(wrapped(prompt, width > 1 ? width - 1 : 0) + ' ');
  questionOpen_ = true;
}

}  // namespace kv
