#pragma once

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "console/ProgramExit.h"
#include "console/Terminal.h"

namespace kv::test {

// A request as a wait made it, kept beyond the wait.
struct AskedFor {
  KeyRequest::Kind kind;
  std::string accepted;
  bool fold;
  int firstColumn;
  int lastColumn;
  bool operator==(const AskedFor&) const = default;
};

// A terminal whose keys are scripted and whose screen is the model itself. Every
// present() and every request is kept, so a test can look at the screen and at what
// was asked at each wait. When the script runs out, the run ends as with redirected
// input.
class ScriptedTerminal : public Terminal {
 public:
  explicit ScriptedTerminal(std::initializer_list<std::string> keys = {}, bool interactive = false)
      : keys_(keys), interactive_(interactive) {}

  void type(const std::string& key) { keys_.push_back(key); }
  // Each character of text becomes one key.
  void typeEach(const std::string& text) {
    for (const char c : text) keys_.push_back(std::string(1, c));
  }

  void present(const Console& screen) override { frames.push_back(screen); }
  Key pollKey() {
    if (keys_.empty()) return {};
    Key key = keys_.front();
    keys_.pop_front();
    return key;
  }
  Key waitKey(const KeyRequest& request) override {
    requests.push_back({request.kind, std::string(request.accepted), request.fold,
                        request.firstColumn, request.lastColumn});
    return waitKey();
  }
  // The next scripted key; tests that play a user override it.
  virtual Key waitKey() {
    if (keys_.empty()) throw ProgramExit{ExitReason::InputExhausted};
    return pollKey();
  }
  void discardKeys() override {
    ++discards;
    if (discardClears) keys_.clear();
  }
  bool isInteractive() const override { return interactive_; }
  void pause(std::chrono::milliseconds) override { ++pauses; }

  std::size_t keysLeft() const { return keys_.size(); }

  std::vector<Console> frames;
  std::vector<AskedFor> requests;
  int discards = 0;
  int pauses = 0;
  bool discardClears = false;

 private:
  std::deque<std::string> keys_;
  bool interactive_;
};

}  // namespace kv::test
