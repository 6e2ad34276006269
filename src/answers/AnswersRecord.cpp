#include "answers/AnswersRecord.h"

#include "answers/AnswerNames.h"
#include "flow/writer/ConfigFileWriter.h"
#include "screens/EntryRules.h"

namespace kv {

namespace {

constexpr std::string_view kHeading =
    "# KV.CNF as kv-setup wrote it; kv-setup --answers FILE writes it again.\n";

// Quotes keep what a bare value would lose: blanks at its ends, a double quote at its
// start, and, for a transfer program, an empty name, which bare means "not used".
std::string written(EntryNumber entry, const Text& value) {
  const bool transfer = entryRule(entry).kind == EntryKind::Transfer;
  if (transfer && value == kNotUsed) return {};
  const bool needsQuotes = value.starts_with('"') || value.starts_with(' ') ||
                           value.ends_with(' ') || (transfer && value.empty());
  return needsQuotes ? '"' + value + '"' : value;
}

}  // namespace

std::string formatRecord(const ConfigValues& values) {
  std::string record(kHeading);
  for (EntryNumber entry = 1; entry <= kEntryCount; ++entry) {
    record += answerName(entry);
    record += " =";
    const std::string value = written(entry, values.get(entry));
    if (!value.empty()) (record += ' ') += value;
    record += '\n';
  }
  return record;
}

std::optional<UnconfirmedWrite> writeRecord(const ConfigValues& values,
                                            const std::filesystem::path& file) {
  const std::filesystem::path directory = file.parent_path();
  return writeFileSafely(formatRecord(values), directory.empty() ? "." : directory,
                         file.filename().string());
}

}  // namespace kv
