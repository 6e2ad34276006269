/*
 * Maps the eleven entry numbers to their answers-file names and back through one array, where an
 * entry's index is its number minus one.
 */
#include "answers/AnswerNames.h"

#include <array>

namespace kv {

namespace {

constexpr std::array<std::string_view, kEntryCount> kNames = {
    "port",  "init",    "speed",     "dial",    "phone",    "wait",
    "pages", "upload1", "download1", "upload2", "download2"};

}  // namespace

std::string_view answerName(EntryNumber entry) {
  // Entry 1 reads index 0; an entry below 1 or above kEntryCount makes at() throw
  // std::out_of_range.
  return kNames.at(static_cast<std::size_t>(entry - 1));
}

std::optional<EntryNumber> entryNamed(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<EntryNumber>(i + 1);
  return std::nullopt;
}

std::string allAnswerNames() {
  std::string names;
  for (const std::string_view name : kNames) {
    if (!names.empty()) names += ", ";
    names += name;
  }
  return names;
}

}  // namespace kv
