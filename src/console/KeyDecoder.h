#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/Key.h"

namespace kv {

// A sequence a terminal sends for a key without a character code, and the scan
// code that key is delivered with.
struct KeySequence {
  std::string_view bytes;
  std::uint8_t scanCode;
};

// The cursor, editing and function keys of common terminals.
std::span<const KeySequence> keySequences();

// The scan code of a complete sequence that the table does not know.
inline constexpr std::uint8_t kUnknownScanCode = 0xFF;

// Turns terminal input bytes into keys. Pure: the caller passes the time, so a lone
// ESC becomes a key only once the escape delay has passed since it arrived.
class KeyDecoder {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  static constexpr std::chrono::milliseconds kDefaultEscapeDelay{25};

  explicit KeyDecoder(std::chrono::milliseconds escapeDelay = kDefaultEscapeDelay)
      : escapeDelay_(escapeDelay) {}

  // Decodes bytes read at now; an ESC that has waited past its delay is a key first.
  void feed(std::string_view bytes, TimePoint now);
  // Gives up on a sequence that has waited past the escape delay: its ESC becomes a
  // key and the bytes after it are taken as ordinary keys.
  void expire(TimePoint now);
  // When expire() has something to do; empty when nothing waits for more bytes.
  std::optional<TimePoint> deadline() const;

  bool hasKey() const { return !keys_.empty(); }
  // The oldest decoded key, or the empty key when none.
  Key takeKey();
  // Drops decoded keys and any half-received sequence.
  void clear();

 private:
  void decode(TimePoint now);
  bool decodeEscape();
  void skipOverlong();
  void emitByte(unsigned char byte);
  void consume(std::size_t count);

  std::chrono::milliseconds escapeDelay_;
  std::string pending_;
  std::optional<TimePoint> waitingSince_;
  bool skipping_ = false;  // inside a sequence too long to be a key's
  std::deque<Key> keys_;
};

}  // namespace kv
