#include "terminal/KeyDecoder.h"

#include <algorithm>

namespace kv {

namespace {

constexpr char kEscapeByte = '\x1b';
// Longer than any key sequence; a run-away sequence is dropped rather than held.
constexpr std::size_t kLongestSequence = 16;

bool isIntroducer(char byte) {
  return byte == '[' || byte == 'O';
}

bool inRange(char byte, int low, int high) {
  const auto value = static_cast<unsigned char>(byte);
  return value >= low && value <= high;
}
bool isParameter(char byte) {
  return inRange(byte, 0x30, 0x3F);
}
bool isIntermediate(char byte) {
  return inRange(byte, 0x20, 0x2F);
}
bool isFinal(char byte) {
  return inRange(byte, 0x40, 0x7E);
}

// What a recogniser says of the bytes waiting: a whole sequence of some length, the
// start of one, a sequence broken off after some length by a byte outside its
// grammar, or the start of one too long to be a key's.
enum class Match { Complete, Partial, Broken, Overlong };
struct Recognised {
  Match match;
  std::size_t length = 0;
};

// ESC [ parameters intermediates final, or ESC O parameters final. The console of
// Linux sends its first function keys as ESC [ [ and one letter.
Recognised recogniseSequence(std::string_view bytes) {
  std::size_t at = 2;
  const bool isCsi = bytes[1] == '[';
  if (isCsi && bytes.size() > 2 && bytes[2] == '[') {
    if (bytes.size() < 4) return {Match::Partial};
    return isFinal(bytes[3]) ? Recognised{Match::Complete, 4} : Recognised{Match::Broken, 3};
  }
  while (at < bytes.size() && isParameter(bytes[at])) ++at;
  while (isCsi && at < bytes.size() && isIntermediate(bytes[at])) ++at;
  if (at >= kLongestSequence) return {Match::Overlong, at};
  if (at == bytes.size()) return {Match::Partial};
  if (isFinal(bytes[at])) return {Match::Complete, at + 1};
  return {Match::Broken, at};
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, TimePoint now) {
  expire(now);
  if (bytes.empty()) return;
  pending_ += bytes;
  decode(now);
}

// Everything waiting belongs to the one key whose end did not come, so it goes whole.
void KeyDecoder::expire(TimePoint now) {
  const auto due = deadline();
  if (!due || now < *due) return;
  if (skipping_) {  // the overlong sequence never ended: what comes next is typed anew
    skipping_ = false;
    waitingSince_.reset();
    return;
  }
  if (pending_.find_first_not_of(kEscapeByte) == std::string::npos)
    keys_.emplace_back(kEscape);  // one ESC, or two
  else if (pending_.size() == 2)
    keys_.push_back(altKey(pending_[1]));
  else
    keys_.push_back(scanKey(kUnknownScanCode));
  consume(pending_.size());
}

std::optional<KeyDecoder::TimePoint> KeyDecoder::deadline() const {
  if (!waitingSince_) return std::nullopt;
  const bool sequenceWait = awaitsSequence() || escapeIsSequence_;
  return *waitingSince_ + (sequenceWait ? std::max(kSequenceWait, escapeDelay_) : escapeDelay_);
}

// Whether the bytes waiting are a sequence begun (ESC "[" or ESC "O", perhaps after
// another ESC) rather than ESCs alone: a sequence never waits for an ESC.
bool KeyDecoder::awaitsSequence() const {
  return skipping_ || pending_.find_first_not_of(kEscapeByte) != std::string::npos;
}

Key KeyDecoder::takeKey() {
  if (keys_.empty()) return {};
  Key key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

std::optional<TerminalAnswer> KeyDecoder::takeAnswer() {
  if (answers_.empty()) return std::nullopt;
  const TerminalAnswer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

void KeyDecoder::clear() {
  keys_.clear();
  pending_.clear();
  waitingSince_.reset();
  skipping_ = false;
}

void KeyDecoder::decode(TimePoint now) {
  while (!pending_.empty()) {
    if (skipping_) {
      skipOverlong();
      continue;
    }
    if (pending_[0] != kEscapeByte) {
      emitByte(static_cast<unsigned char>(pending_[0]));
      consume(1);
      continue;
    }
    if (!decodeEscape()) break;
  }
  if (pending_.empty() && !skipping_) return;
  // ESCs alone wait from the last one, so every gap between a key's bytes gets the
  // whole delay; a begun sequence from its start, so that its wait is bounded.
  if (!waitingSince_ || !awaitsSequence()) waitingSince_ = now;
}

// Decodes what begins with the ESC at the front: a key sequence, an ESC before one
// (Alt and a cursor key, from some terminals), or ESC and one byte (Alt and a key).
// False when it has to wait for more bytes; a lone ESC is ESCAPE only once expire()
// says nothing followed it.
bool KeyDecoder::decodeEscape() {
  if (pending_.size() == 1) return false;
  if (isIntroducer(pending_[1])) return decodeSequence(0);
  if (pending_[1] == kEscapeByte) {
    if (pending_.size() == 2) return false;
    if (isIntroducer(pending_[2])) return decodeSequence(1);
  }
  keys_.push_back(altKey(pending_[1]));
  consume(2);
  return true;
}

// Decodes the sequence that starts prefix bytes in: the key is the sequence's own, or
// the answer.
bool KeyDecoder::decodeSequence(std::size_t prefix) {
  const std::string_view sequence = std::string_view(pending_).substr(prefix);
  const Recognised found = recogniseSequence(sequence);
  if (found.match == Match::Partial) return false;
  if (found.match == Match::Complete) {
    SequenceMeaning meaning = meaningOf(sequence.substr(0, found.length));
    // No Alt is held with an answer: the ESC before it was the Escape key, typed just
    // before the terminal answered.
    if (prefix > 0 && std::holds_alternative<TerminalAnswer>(meaning)) keys_.emplace_back(kEscape);
    take(std::move(meaning));
  }
  // The rest of a sequence too long to hold goes the same way, however it arrives.
  skipping_ = found.match == Match::Overlong;
  consume(prefix + found.length);
  return true;
}

void KeyDecoder::take(SequenceMeaning meaning) {
  if (Key* key = std::get_if<Key>(&meaning))
    keys_.push_back(std::move(*key));
  else if (const TerminalAnswer* answer = std::get_if<TerminalAnswer>(&meaning))
    answers_.push_back(*answer);
}

// Drops the rest of an overlong sequence up to and with its final byte; a byte
// outside its grammar ends it and is decoded as usual.
void KeyDecoder::skipOverlong() {
  const char byte = pending_[0];
  if (isParameter(byte) || isIntermediate(byte)) {
    consume(1);
    return;
  }
  skipping_ = false;
  if (isFinal(byte)) consume(1);
}

void KeyDecoder::emitByte(unsigned char byte) {
  if (const auto character = codeOfByte(byte)) keys_.emplace_back(1, *character);
}

void KeyDecoder::consume(std::size_t count) {
  pending_.erase(0, count);
  waitingSince_.reset();
}

}  // namespace kv
