// Plain mode fed arbitrary input. The line splitter gives the same lines however the
// input is cut into reads, and never a line longer than it keeps; the whole program
// in plain mode never crashes or hangs, writes nothing but the characters " " to "~"
// and line feeds (no escape sequence, no control byte), keeps every line inside a
// terminal's width, says last that KV.CNF was written exactly when it was, and every
// KV.CNF it writes is well formed. Taking its answers strictly, as from a file, it
// either writes KV.CNF or says why not in one plain line, never both.
#include <fuzzer/FuzzedDataProvider.h>

#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "FuzzRun.h"
#include "flow/Driver.h"
#include "flow/writer/ConfigFileWriter.h"
#include "plain/LineSplitter.h"
#include "plain/PlainEnding.h"
#include "plain/PlainTerminal.h"
#include "plain/WordWrap.h"
#include "support/ScriptedLines.h"
#include "support/TemporaryDirectory.h"

namespace {

using namespace kv;
using fuzz::require;

// The lines of input read in pieces of random sizes, which must be those read at once.
void requireSameLinesInPieces(std::string_view input, std::minstd_rand& random) {
  const auto lines = test::splitLines(input, [&] { return std::size_t{random() % 9 + 1}; });
  require(lines == test::splitLines(input, [&] { return input.size(); }));
  for (const test::SplitLine& line : lines) {
    require(line.text.size() <= LineSplitter::kLongestLine);
    require(line.text.find('\n') == std::string::npos);
  }
}

// Where the answers come from a file, every line the program writes is one it ended
// itself, so each must leave the terminal's last column free.
void requireLinesFit(const std::string& output, int columns) {
  if (columns < 2) return;
  for (std::size_t start = 0; start < output.size();) {
    const std::size_t end = output.find('\n', start);
    require(end != std::string::npos && end - start < static_cast<std::size_t>(columns));
    start = end + 1;
  }
}

// Whether the output ends saying KV.CNF was written, broken to fit as every line is. A
// value typed may read the same, so only the end counts.
bool endsSayingWritten(std::string_view output, const std::filesystem::path& directory,
                       int columns) {
  const std::string line = endingLine(PlainEnding::Written, directory.string());
  return output.ends_with(wrapped(line, columns > 1 ? static_cast<std::size_t>(columns - 1) : 0) +
                          '\n');
}

// A strict run ends with a written KV.CNF, an ESCAPE, or one line that says why not.
void requireStrictEnding(const std::string& failure, ExitReason reason, bool written) {
  require(failure.empty() || (failure.starts_with("line ") && test::isPlainText(failure) &&
                              failure.find('\n') == std::string::npos));
  require(failure.empty() == (reason == ExitReason::Restored));
  require(!written || failure.empty());
}

void runPlainMode(const std::string& input, bool interactive, int columns, bool strict) {
  const std::filesystem::path& directory = fuzz::workDirectory();
  const std::filesystem::path file = directory / "kv.cnf";
  std::filesystem::remove(file);
  test::ScriptedLines device(input, interactive, columns);
  using Refusals = PlainTerminal::Refusals;
  PlainTerminal terminal(device, strict ? Refusals::EndRun : Refusals::AskAgain);
  Session session(terminal, directory);
  const ExitReason reason = runProgram(session);
  terminal.finish(session.console, reason, session.written, directory.string());

  require(test::isPlainText(device.output));
  if (!interactive) requireLinesFit(device.output, columns);
  require(reason == ExitReason::Restored || reason == ExitReason::InputExhausted);
  if (strict) requireStrictEnding(terminal.answersFailure(), reason, std::filesystem::exists(file));
  require(endsSayingWritten(device.output, directory, columns) == std::filesystem::exists(file));
  if (std::filesystem::exists(file)) {
    require(reason == ExitReason::Restored);
    const std::string contents = test::readFile(file);
    fuzz::requireConfigFile(contents);
    require(contents == formatConfigFile(session.values));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  // The last byte says whether the run is on a terminal (bit 0) and whether the output
  // is a terminal of known width (bit 7), 16 to 79 columns by bits 1 to 6; the four
  // before it seed the sizes of the reads, and off a terminal their top bit takes the
  // answers strictly, as from a file; the rest is the input.
  const auto terminal = provider.ConsumeIntegral<std::uint8_t>();
  const int columns = (terminal & 0x80) != 0 ? 16 + ((terminal >> 1) & 0x3f) : 0;
  const auto seed = provider.ConsumeIntegral<std::uint32_t>();
  std::minstd_rand random(seed);
  const std::string input = provider.ConsumeRemainingBytesAsString();
  requireSameLinesInPieces(input, random);
  const bool interactive = (terminal & 1) != 0;
  runPlainMode(input, interactive, columns, !interactive && (seed & 0x80000000u) != 0);
  return 0;
}
