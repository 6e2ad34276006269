#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/Key.h"
#include "terminal/KeySequences.h"

namespace kv {

// Turns terminal input bytes into keys. Pure: the caller passes the time. An ESC that
// nothing follows within the escape delay is ESCAPE, and so are two (a multiplexer that
// held the first one back sends both together); an ESC that a byte follows within it is
// that key with Alt held, a key without a character code; and once ESC "[" or ESC "O"
// has come, the rest of the sequence may take up to the sequence wait, so a key split
// by a slow link is still one key.
//
// The keyboard protocol's keys (ESC "[" code ";" modifiers "u", and its "~" and letter
// forms) are read whether or not this program switched the protocol on, since another
// program may have left the terminal in it. The terminal's answers to questions are
// set apart from the keys.
class KeyDecoder {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  // Longer than the gaps a remote link puts between the bytes of one key press (50 ms
  // and more), short enough that ESCAPE still acts within 100 ms.
  static constexpr std::chrono::milliseconds kDefaultEscapeDelay{80};
  // How long the rest of a begun sequence may take: waiting costs nothing while no
  // key comes, and any key typed after it still arrives within a second.
  static constexpr std::chrono::milliseconds kSequenceWait{1000};

  explicit KeyDecoder(std::chrono::milliseconds escapeDelay = kDefaultEscapeDelay)
      : escapeDelay_(escapeDelay) {}

  // Decodes bytes read at now; what has waited past its deadline is a key first.
  void feed(std::string_view bytes, TimePoint now);
  // Stops waiting once the deadline has passed: a lone ESC becomes ESCAPE, anything
  // longer one key without a character code.
  void expire(TimePoint now);
  // When expire() has something to do; empty when nothing waits for more bytes.
  std::optional<TimePoint> deadline() const;

  bool hasKey() const { return !keys_.empty(); }
  // The oldest decoded key, or the empty key when none.
  Key takeKey();
  // Drops decoded keys and any half-received sequence.
  void clear();

  // The oldest answer of the terminal not taken yet.
  std::optional<TerminalAnswer> takeAnswer();
  // Says that the terminal sends the Escape key as a sequence of its own: a bare ESC can
  // then only begin a sequence, and waits the sequence wait.
  void expectEscapeAsSequence() { escapeIsSequence_ = true; }

 private:
  void decode(TimePoint now);
  bool decodeEscape();
  bool decodeSequence(std::size_t prefix);
  void take(SequenceMeaning meaning);
  bool awaitsSequence() const;
  void skipOverlong();
  void emitByte(unsigned char byte);
  void consume(std::size_t count);

  std::chrono::milliseconds escapeDelay_;
  std::string pending_;
  std::optional<TimePoint> waitingSince_;
  bool skipping_ = false;  // inside a sequence too long to be a key's
  bool escapeIsSequence_ = false;
  std::deque<Key> keys_;
  std::deque<TerminalAnswer> answers_;
};

}  // namespace kv
