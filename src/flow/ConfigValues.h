#pragma once

#include <array>
#include <cassert>

#include "console/Text.h"

namespace kv {

// 1 to 11: the slot, the line of KV.CNF, the review letter a) to k).
using EntryNumber = int;
inline constexpr EntryNumber kEntryCount = 11;

// The eleven values of KV.CNF, each 0 to 40 characters; all empty at start.
class ConfigValues {
 public:
  const Text& get(EntryNumber entry) const { return slots_.at(index(entry)); }
  void set(EntryNumber entry, Text value) { slots_.at(index(entry)) = std::move(value); }

 private:
  static std::size_t index(EntryNumber entry) { return static_cast<std::size_t>(entry - 1); }
  std::array<Text, kEntryCount> slots_{};
};

}  // namespace kv
