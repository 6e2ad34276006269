#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "plain/PlainAnswers.h"

namespace kv {

// Where plain mode reads its answers and says its lines: the process's own input and
// output, or strings in tests.
class LineDevice {
 public:
  virtual ~LineDevice() = default;

  // The next line of input; nothing once the input has ended.
  virtual std::optional<AnswerLine> readLine() = 0;
  // Writes whole lines.
  virtual void write(std::string_view lines) = 0;
  // Drops every line typed so far.
  virtual void discardInput() = 0;
  // Both input and output are the terminal itself, not a file or pipe.
  virtual bool isInteractive() const = 0;
  virtual void pause(std::chrono::milliseconds duration) = 0;
};

}  // namespace kv
