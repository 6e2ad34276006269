#pragma once

#include <optional>
#include <string>

#include "console/Console.h"
#include "console/Terminal.h"
#include "plain/LineDevice.h"
#include "plain/PlainTranscript.h"

namespace kv {

// Plain mode's terminal under the unchanged screens. At a wait that needs an answer it
// says what the screen holds that was not said yet and the prompt, reads one line and
// hands out the keys the line stands for, one a wait; a line the wait cannot take is
// refused in one line and the question asked again. The end of the input ends the run
// as the end of redirected input does.
class PlainTerminal : public Terminal {
 public:
  explicit PlainTerminal(LineDevice& device) : device_(device) {}

  void present(const Console& screen) override { shown_ = screen; }
  Key waitKey(const KeyRequest& request) override;
  void discardKeys() override;
  bool isInteractive() const override { return device_.isInteractive(); }
  void pause(std::chrono::milliseconds duration) override { device_.pause(duration); }

  // Says what the screen the run ends on holds that was not said yet: a failure report
  // printed without a wait.
  void finish(const Console& screen);

 private:
  void ask(const KeyRequest& request);

  LineDevice& device_;
  PlainTranscript transcript_;
  Console shown_;
  std::string keys_;  // from the last line, one character a key
  std::size_t taken_ = 0;
};

}  // namespace kv
