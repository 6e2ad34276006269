// Placeholder: the writer arrives with its own change.
#include "flow/ConfigFileWriter.h"

#include <fstream>

namespace kv {

std::string formatConfigFile(const ConfigValues& values) {
  std::string contents;
  for (EntryNumber entry = 1; entry <= kEntryCount; ++entry) {
    contents += '"';
    contents += values.get(entry);
    contents += "\"\r\n";
  }
  return contents;
}

void writeConfigFile(const ConfigValues& values, const std::filesystem::path& directory) {
  std::ofstream out(directory / "kv.cnf", std::ios::binary | std::ios::trunc);
  out << formatConfigFile(values);
}

std::string_view messageForError(int) { return "Device I/O error"; }
std::string_view locationOf(WriteStep) { return "0000:0000"; }

}  // namespace kv
