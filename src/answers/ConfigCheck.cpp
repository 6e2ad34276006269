/*
 * Compares a KV.CNF text with exactly what the screens would write, and gathers every departure in
 * line order rather than stopping at the first. checkConfigFile drops a byte order mark, splits
 * the lines, and checks each of the first kEntryCount lines twice. The quoted value is taken as
 * its screen would take it (takeValue, then statedProblem), and the line end must be CR LF. Extra
 * lines give one finding and end the scan. Missing lines give one finding that names the next
 * expected setting.
 */
#include "answers/ConfigCheck.h"

#include <string>

#include "answers/AnswerNames.h"
#include "answers/EntryValues.h"
#include "answers/TextLines.h"
#include "console/Text.h"

namespace kv {

namespace {

void checkLineEnd(const TextLine& line, std::vector<Finding>& findings) {
  const char* wrong = nullptr;
  if (line.end == LineEnd::Lf) wrong = "the line ends in LF alone";
  if (line.end == LineEnd::Cr) wrong = "the line ends in CR alone";
  if (line.end == LineEnd::None) wrong = "the line has no line end";
  // A line gets at most one line-end finding; CrLf sets nothing.
  if (wrong) findings.push_back({line.number, wrong, "CR LF would be right"});
}

// The value that the screen would store differs from the one in the file: only blanks
// at the ends, which a field drops, and small letters, which the modem commands store as
// capitals, can make it so.
ValueProblem notAsStored(std::string_view value, const Text& stored) {
  const std::string right = shown(stored) + " would be right";
  if (trimBlanks(value) != value) return {"has blanks at its ends, which its field drops", right};
  return {"has small letters, which its screen stores as capitals", right};
}

std::optional<ValueProblem> valueProblem(EntryNumber entry, std::string_view value) {
  // quoted is true because the value came from between double quotes, so an empty transfer value
  // is a field left empty, not "not used".
  const TakenValue taken = takeValue(entry, value, true);
  if (taken.problem) return taken.problem;
  // A value the screen accepts but stores differently is still a departure. For example, "atz"
  // stored as "ATZ" gives the small-letters finding, with "ATZ" as the right value.
  if (taken.stored != value) return notAsStored(value, taken.stored);
  return statedProblem(entry, taken.stored);
}

void checkValueLine(EntryNumber entry, const TextLine& line, std::vector<Finding>& findings) {
  const std::string_view text = line.text;
  // The size test keeps a lone double quote from counting as both the opening and the closing
  // quote.
  if (text.size() < 2 || !text.starts_with('"') || !text.ends_with('"')) {
    findings.push_back({line.number, "the line is not a value between double quotes",
                        "a double quote, the " + std::string(answerName(entry)) +
                            " value and a double quote would be right"});
    return;
  }
  const std::string_view value = text.substr(1, text.size() - 2);
  if (const auto problem = valueProblem(entry, value))
    findings.push_back({line.number,
                        std::string(answerName(entry)) + " " + shown(value) + " " + problem->wrong,
                        problem->right});
}

}  // namespace

std::vector<Finding> checkConfigFile(std::string_view contents) {
  std::vector<Finding> findings;
  // An empty file gets this one finding only, not one per missing line.
  if (contents.empty()) return {{1, "the file is empty", "eleven lines would be right"}};
  if (dropByteOrderMark(contents))
    findings.push_back({1, "a byte order mark stands before the first line",
                        "nothing before the first double quote would be right"});
  const std::vector<TextLine> lines = splitTextLines(contents);
  for (const TextLine& line : lines) {
    if (line.number > kEntryCount) {
      findings.push_back({line.number, "more follows the eleventh line",
                          "nothing after its CR LF would be right"});
      break;
    }
    checkValueLine(line.number, line, findings);
    checkLineEnd(line, findings);
  }
  const auto count = static_cast<int>(lines.size());
  if (count < kEntryCount)
    findings.push_back(
        {count + 1, "the file ends after " + std::to_string(count) + " lines",
         "eleven lines would be right, the next for " + std::string(answerName(count + 1))});
  return findings;
}

}  // namespace kv
