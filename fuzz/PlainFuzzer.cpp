// Plain mode fed arbitrary input. The line splitter gives the same lines however the
// input is cut into reads, and never a line longer than it keeps; the whole program
// in plain mode never crashes or hangs, writes nothing but the characters " " to "~"
// and line feeds (no escape sequence, no control byte), and every KV.CNF it writes is
// well formed.
#include <fuzzer/FuzzedDataProvider.h>

#include <filesystem>
#include <random>
#include <string>

#include "FuzzRun.h"
#include "flow/Driver.h"
#include "flow/writer/ConfigFileWriter.h"
#include "plain/LineSplitter.h"
#include "plain/PlainTerminal.h"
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

void runPlainMode(const std::string& input, bool interactive) {
  const std::filesystem::path& directory = fuzz::workDirectory();
  const std::filesystem::path file = directory / "kv.cnf";
  std::filesystem::remove(file);
  test::ScriptedLines device(input, interactive);
  PlainTerminal terminal(device);
  Session session(terminal, directory);
  const ExitReason reason = runProgram(session);
  terminal.finish(session.console);

  require(test::isPlainText(device.output));
  require(reason == ExitReason::Restored || reason == ExitReason::InputExhausted);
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
  // The last byte says whether the run is on a terminal, the four before it seed the
  // sizes of the reads; the rest is the input.
  const bool interactive = (provider.ConsumeIntegral<std::uint8_t>() & 1) != 0;
  std::minstd_rand random(provider.ConsumeIntegral<std::uint32_t>());
  const std::string input = provider.ConsumeRemainingBytesAsString();
  requireSameLinesInPieces(input, random);
  runPlainMode(input, interactive);
  return 0;
}
