#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "plain/LineDevice.h"
#include "plain/LineSplitter.h"

namespace kv::test {

// Answer lines, each ended by a line feed.
inline std::string lines(std::initializer_list<std::string_view> answers) {
  std::string text;
  for (const std::string_view answer : answers) (text += answer) += '\n';
  return text;
}

// Plain mode's device for tests: the input is a string of answer lines, read through
// the same splitter as the real device, and what the program says is kept. The
// conversation holds the output with each line read where it was read: after "> ", so
// a golden reads as the dialogue it was, or, on an interactive terminal, as its echo.
class ScriptedLines : public LineDevice {
 public:
  explicit ScriptedLines(std::string input, bool interactive = false, int columns = 0)
      : input_(std::move(input)), interactive_(interactive), columns_(columns) {}

  LineArrival readLine() override {
    if (reads_++ == resumeAtRead) {
      conversation += "[suspended]\n";
      return {LineArrival::Kind::Resumed, {}};
    }
    splitter_.next();
    at_ += splitter_.take(std::string_view(input_).substr(at_));
    if (!splitter_.complete() && !splitter_.started()) return {};
    const AnswerLine line = splitter_.line();
    conversation += (interactive_ ? "" : "> ") + std::string(line.text) + "\n";
    return {LineArrival::Kind::Line, line};
  }
  void write(std::string_view lines) override {
    output += lines;
    conversation += lines;
  }
  void discardInput() override { ++discards; }
  bool isInteractive() const override { return interactive_; }
  int columns() const override { return columns_; }
  void pause(std::chrono::milliseconds) override { ++pauses; }

  bool inputLeft() const { return at_ < input_.size(); }

  std::string output;
  std::string conversation;
  int discards = 0;
  int pauses = 0;
  // The read (counted from 0) that finds the program suspended and resumed instead of
  // a line; -1 for none.
  int resumeAtRead = -1;

 private:
  std::string input_;
  std::size_t at_ = 0;
  int reads_ = 0;
  bool interactive_;
  int columns_;
  LineSplitter splitter_;
};

// A line as the splitter gives it, kept beyond the next one.
struct SplitLine {
  std::string text;
  bool cut;
  bool operator==(const SplitLine&) const = default;
};

// Readable gtest messages for lines.
inline void PrintTo(const SplitLine& line, std::ostream* out) {
  *out << '"' << line.text << '"' << (line.cut ? " (cut)" : "");
}

// Every line of input, fed to a splitter in pieces of the sizes pieceSize gives; the
// input ends after the last piece.
inline std::vector<SplitLine> splitLines(std::string_view input,
                                         const std::function<std::size_t()>& pieceSize) {
  std::vector<SplitLine> lines;
  LineSplitter splitter;
  const auto keep = [&] {
    lines.push_back({std::string(splitter.line().text), splitter.line().cut});
    splitter.next();
  };
  for (std::size_t at = 0; at < input.size();) {
    const std::string_view piece = input.substr(at, pieceSize());
    for (std::size_t used = 0; used < piece.size();) {
      used += splitter.take(piece.substr(used));
      if (splitter.complete()) keep();
    }
    at += piece.size();
  }
  if (splitter.started()) keep();
  return lines;
}

// Whether text holds only the characters " " to "~" and line feeds.
inline bool isPlainText(std::string_view text) {
  for (const char c : text)
    if (c != '\n' && (c < ' ' || c > '~')) return false;
  return true;
}

}  // namespace kv::test
