// The keyed answers file fed arbitrary bytes, through the whole --answers run: it never
// crashes; it writes a well-formed KV.CNF, which the check finds clean but for the
// warnings it was written with, or nothing at all; every line it says is "FILE:LINE: ..."
// in plain characters; and the record of what it wrote reads back to the same file.
#include <filesystem>
#include <sstream>
#include <string>

#include "FuzzRun.h"
#include "answers/AnswersFile.h"
#include "answers/AnswersModes.h"
#include "answers/AnswersRecord.h"
#include "answers/ConfigCheck.h"
#include "flow/writer/ConfigFileWriter.h"
#include "support/TemporaryDirectory.h"

namespace {

using namespace kv;
using fuzz::require;

std::size_t warningsIn(const ParsedAnswers& parsed) {
  std::size_t warnings = 0;
  for (const Finding& finding : parsed.findings) warnings += finding.warning ? 1 : 0;
  return warnings;
}

// One line a finding, each "FILE:LINE: what is wrong; what would be right", nothing but
// the characters " " to "~" before its line feed.
void requireFindingLines(const std::string& said, const std::string& label, std::size_t count) {
  std::size_t lines = 0;
  for (std::size_t at = 0; at < said.size(); ++lines) {
    const std::size_t end = said.find('\n', at);
    require(end != std::string::npos);
    const std::string_view line = std::string_view(said).substr(at, end - at);
    require(line.starts_with(label + ":") && line.find("; ") != std::string_view::npos);
    for (const char c : line) require(c >= ' ' && c <= '~');
    at = end + 1;
  }
  require(lines == count);
}

void requireWritten(const std::filesystem::path& file, const ParsedAnswers& parsed) {
  const std::string contents = test::readFile(file);
  fuzz::requireConfigFile(contents);
  require(contents == formatConfigFile(parsed.values));
  require(checkConfigFile(contents).size() == warningsIn(parsed));
  const ParsedAnswers recorded = parseAnswers(formatRecord(parsed.values));
  require(!recorded.hasProblems());
  require(formatConfigFile(recorded.values) == contents);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path& directory = fuzz::workDirectory();
  const std::filesystem::path file = directory / "kv.cnf";
  const std::string answers = (directory / "answers").string();
  std::filesystem::remove(file);
  test::writeFile(answers, input);

  std::ostringstream errors;
  const int status = writeFromAnswers(answers, -1, directory, errors);
  const ParsedAnswers parsed = parseAnswers(input);
  requireFindingLines(errors.str(), answers, parsed.findings.size());
  require(status == (parsed.hasProblems() ? 1 : 0));
  require(std::filesystem::exists(file) == (status == 0));
  if (status == 0) requireWritten(file, parsed);
  return 0;
}
