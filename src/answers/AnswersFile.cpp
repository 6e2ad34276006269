/*
 * Reads a keyed answers text into ParsedAnswers. AnswersReader first gives every entry its
 * distributed value, then takes each line from splitTextLines, skips blanks and comments, splits
 * at the first "=", names the entry and checks its value with takeValue and statedProblem. Each
 * finding carries its line number, and only non-warnings count as problems.
 */
#include "answers/AnswersFile.h"

#include <algorithm>
#include <array>

#include "answers/AnswerNames.h"
#include "answers/EntryValues.h"
#include "answers/TextLines.h"
#include "screens/EntryRules.h"

namespace kv {

namespace {

constexpr std::string_view kSpacing = " \t";

// A text of only blanks or tabs gives an empty view; otherwise find_last_not_of cannot fail, so
// the length is at least one.
std::string_view trimSpacing(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kSpacing);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpacing) - first + 1);
}

// A value as written after "=": the text between a pair of double quotes when it has
// them, else the text itself.
struct WrittenValue {
  std::string_view text;
  bool quoted;
};

class AnswersReader {
 public:
  // Defaults are set before any line is read, so a name left out keeps its distributed value;
  // parsed_ is moved out, so each reader serves one read.
  ParsedAnswers read(std::string_view text) {
    dropByteOrderMark(text);
    for (EntryNumber entry = 1; entry <= kEntryCount; ++entry)
      parsed_.values.set(entry, Text(entryRule(entry).distributed));
    for (const TextLine& line : splitTextLines(text)) readLine(line.number, line.text);
    return std::move(parsed_);
  }

 private:
  void readLine(int number, std::string_view line) {
    const std::string_view text = trimSpacing(line);
    // Trimming comes first, so an indented "# note" is a comment too.
    if (text.empty() || text.front() == '#') return;
    const std::size_t equals = text.find('=');
    const std::string_view name =
        equals == std::string_view::npos ? std::string_view{} : trimSpacing(text.substr(0, equals));
    // A line without "=", or with nothing before it as in "= 5", gives an empty name.
    if (name.empty()) {
      problem(number, "not a \"name = value\" line",
              "\"name = value\", a \"#\" comment or a blank line would be right");
      return;
    }
    const std::optional<EntryNumber> entry = entryNamed(name);
    if (!entry) {
      unknownName(number, name);
      return;
    }
    readValue(number, *entry, trimSpacing(text.substr(equals + 1)));
  }

  void readValue(int number, EntryNumber entry, std::string_view written) {
    const std::string_view name = answerName(entry);
    const int first = firstLine_[entry - 1];
    // A repeated name is a problem, yet its value is still checked so that its own faults are
    // reported; only the first line's value is stored.
    if (first != 0)
      problem(number, std::string(name) + " is given again, first on line " + std::to_string(first),
              "each name once would be right");
    else
      firstLine_[entry - 1] = number;
    const std::optional<WrittenValue> value = unquoted(number, name, written);
    if (!value) return;
    const TakenValue taken = takeValue(entry, value->text, value->quoted);
    const std::string subject = std::string(name) + " " + shown(value->text) + " ";
    if (taken.problem) {
      problem(number, subject + taken.problem->wrong, taken.problem->right);
      return;
    }
    // A value its screen takes but whose stated range it leaves becomes a warning finding, and it
    // is stored all the same.
    if (const auto doubtful = statedProblem(entry, taken.stored))
      parsed_.findings.push_back({number,
                                  subject + doubtful->wrong + ", but is written all the same",
                                  doubtful->right, true});
    if (first == 0) parsed_.values.set(entry, taken.stored);
  }

  std::optional<WrittenValue> unquoted(int number, std::string_view name,
                                       std::string_view written) {
    // Outer blanks are already trimmed, so quotes are the only way to keep them; a lone double
    // quote fails the size check and is a problem.
    if (!written.starts_with('"')) return WrittenValue{written, false};
    if (written.size() >= 2 && written.ends_with('"'))
      return WrittenValue{written.substr(1, written.size() - 2), true};
    problem(number, "the value of " + std::string(name) + " opens a double quote it does not close",
            "a double quote at its end too would be right");
    return std::nullopt;
  }

  // Names are written in small letters; one that differs only in case gets its right
  // spelling, any other the list.
  void unknownName(int number, std::string_view name) {
    // Only A to Z are lowered, by setting bit 0x20, so "Port" becomes "port", which entryNamed
    // then finds.
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c; });
    const std::string wrong = "unknown name " + shown(name);
    if (entryNamed(lower))
      problem(number, wrong, "\"" + lower + "\" would be right");
    else
      problem(number, wrong, "one of " + allAnswerNames() + " would be right");
  }

  void problem(int number, std::string wrong, std::string right) {
    parsed_.findings.push_back({number, std::move(wrong), std::move(right), false});
  }

  ParsedAnswers parsed_;
  std::array<int, kEntryCount> firstLine_{};  // where each name was first given; 0: not yet
};

}  // namespace

// Findings that are only warnings leave this false, so such a file may still be written.
bool ParsedAnswers::hasProblems() const {
  return std::any_of(findings.begin(), findings.end(),
                     [](const Finding& finding) { return !finding.warning; });
}

ParsedAnswers parseAnswers(std::string_view text) {
  return AnswersReader().read(text);
}

}  // namespace kv
