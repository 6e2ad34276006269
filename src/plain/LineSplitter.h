#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "plain/PlainAnswers.h"

namespace kv {

// Gathers plain mode's input into lines in a fixed buffer. A line keeps at most
// kLongestLine bytes and is marked cut beyond that, so no input can make it grow. A
// carriage return before the line feed belongs to the line end, so an answers file
// reads the same whichever system wrote it.
class LineSplitter {
 public:
  static constexpr std::size_t kLongestLine = 255;

  // Takes bytes up to and including the first line feed; returns how many it took.
  std::size_t take(std::string_view bytes);
  // A line feed has ended the line.
  bool complete() const { return complete_; }
  // Something of a line has been taken, as when the input ends before its line feed.
  bool started() const { return size_ > 0 || cut_; }
  // The line without its line end; valid until the next take() or next().
  AnswerLine line() const;
  // Forgets the line, to gather the next one.
  void next();

 private:
  std::array<char, kLongestLine> text_{};
  std::size_t size_ = 0;
  bool cut_ = false;
  bool complete_ = false;
};

}  // namespace kv
