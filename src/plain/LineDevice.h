#pragma once

#include <chrono>
#include <string_view>

#include "plain/PlainAnswers.h"

namespace kv {

// What a wait for a line of input brought.
struct LineArrival {
  enum class Kind {
    Line,     // a line, in line
    Ended,    // the input has ended
    Resumed,  // the program was suspended and has the terminal again: ask again
  };
  Kind kind = Kind::Ended;
  AnswerLine line;
};

// Where plain mode reads its answers and says its lines: the process's own input and
// output, or strings in tests.
class LineDevice {
 public:
  virtual ~LineDevice() = default;

  // The next line of input, or why there is none.
  virtual LineArrival readLine() = 0;
  // Writes lines, or a question left open for the answer.
  virtual void write(std::string_view text) = 0;
  // Drops every line typed so far.
  virtual void discardInput() = 0;
  // Both input and output are the terminal itself, not a file or pipe: the terminal's
  // echo of a line typed ends the line of its question.
  virtual bool isInteractive() const = 0;
  // How many characters a line of the output holds before the terminal breaks it; 0
  // when the output is not a terminal or its width is not known.
  virtual int columns() const = 0;
  virtual void pause(std::chrono::milliseconds duration) = 0;
};

}  // namespace kv
