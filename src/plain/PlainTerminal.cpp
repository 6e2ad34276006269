#include "plain/PlainTerminal.h"

#include "console/ProgramExit.h"

namespace kv {

Key PlainTerminal::waitKey(const KeyRequest& request) {
  while (taken_ == keys_.size()) ask(request);
  return Key(1, keys_[taken_++]);
}

void PlainTerminal::discardKeys() {
  keys_.clear();
  taken_ = 0;
  device_.discardInput();
}

void PlainTerminal::finish(const Console& screen) {
  device_.write(transcript_.linesAtEnd(screen));
}

void PlainTerminal::ask(const KeyRequest& request) {
  for (;;) {
    device_.write(transcript_.linesAt(shown_, request));
    const std::optional<AnswerLine> line = device_.readLine();
    if (!line) throw ProgramExit{ExitReason::InputExhausted};
    PlainAnswer answer = answerFor(*line, request);
    if (answer.refusal.empty()) {
      keys_ = std::move(answer.keys);
      taken_ = 0;
      return;
    }
    device_.write(answer.refusal + '\n');
  }
}

}  // namespace kv
