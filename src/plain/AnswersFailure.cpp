#include "plain/AnswersFailure.h"

#include "plain/PlainWords.h"

namespace kv {

namespace {

constexpr std::string_view kNotWritten = " KV.CNF was not written.";
// Enough of a line to find it in the file; its number says where.
constexpr std::size_t kLongestShown = 40;

// text in double quotes, as plain mode says it.
std::string quoted(std::string_view text) {
  return '"' + sayable(text) + '"';
}

// A line read, cut short where it is long.
std::string quotedLine(const AnswerLine& line) {
  const bool cut = line.cut || line.text.size() > kLongestShown;
  return quoted(line.text.substr(0, kLongestShown)) + (cut ? "..." : "");
}

}  // namespace

std::string refusedAt(int number, const AnswerLine& line, std::string_view prompt,
                      std::string_view refusal) {
  return "line " + std::to_string(number) + ": " + quotedLine(line) + " does not answer " +
         quoted(prompt) + ". " + std::string(refusal) + std::string(kNotWritten);
}

std::string endedBefore(int number, std::string_view prompt) {
  return "line " + std::to_string(number) + ": the answers ended before " + quoted(prompt) +
         " was answered;" + std::string(kNotWritten);
}

}  // namespace kv
