#include "terminal/KeyDecoder.h"

#include <algorithm>
#include <array>

namespace kv {

namespace {

constexpr char kEscapeByte = '\x1b';
// Longer than any key sequence; a run-away sequence is dropped rather than held.
constexpr std::size_t kLongestSequence = 16;

// Scan codes of the PC keyboard, so the keys read like the ones the screens were made for.
constexpr std::uint8_t kUp = 0x48, kDown = 0x50, kLeft = 0x4B, kRight = 0x4D;
constexpr std::uint8_t kHome = 0x47, kEnd = 0x4F, kPageUp = 0x49, kPageDown = 0x51;
constexpr std::uint8_t kInsert = 0x52, kDelete = 0x53, kBackTab = 0x0F;
constexpr std::uint8_t kF1 = 0x3B, kF2 = 0x3C, kF3 = 0x3D, kF4 = 0x3E, kF5 = 0x3F;
constexpr std::uint8_t kF6 = 0x40, kF7 = 0x41, kF8 = 0x42, kF9 = 0x43, kF10 = 0x44;
constexpr std::uint8_t kF11 = 0x85, kF12 = 0x86;

constexpr std::array<KeySequence, 42> kSequences = {{
    {"\x1b[A", kUp},      {"\x1bOA", kUp},      {"\x1b[B", kDown},    {"\x1bOB", kDown},
    {"\x1b[C", kRight},   {"\x1bOC", kRight},   {"\x1b[D", kLeft},    {"\x1bOD", kLeft},
    {"\x1b[H", kHome},    {"\x1bOH", kHome},    {"\x1b[1~", kHome},   {"\x1b[7~", kHome},
    {"\x1b[F", kEnd},     {"\x1bOF", kEnd},     {"\x1b[4~", kEnd},    {"\x1b[8~", kEnd},
    {"\x1b[2~", kInsert}, {"\x1b[3~", kDelete}, {"\x1b[5~", kPageUp}, {"\x1b[6~", kPageDown},
    {"\x1b[Z", kBackTab}, {"\x1bOP", kF1},      {"\x1b[11~", kF1},    {"\x1b[[A", kF1},
    {"\x1bOQ", kF2},      {"\x1b[12~", kF2},    {"\x1b[[B", kF2},     {"\x1bOR", kF3},
    {"\x1b[13~", kF3},    {"\x1b[[C", kF3},     {"\x1bOS", kF4},      {"\x1b[14~", kF4},
    {"\x1b[[D", kF4},     {"\x1b[15~", kF5},    {"\x1b[[E", kF5},     {"\x1b[17~", kF6},
    {"\x1b[18~", kF7},    {"\x1b[19~", kF8},    {"\x1b[20~", kF9},    {"\x1b[21~", kF10},
    {"\x1b[23~", kF11},   {"\x1b[24~", kF12},
}};

// The keyboard's rows of letters and digits, each with the scan code of its first key.
struct KeyRow {
  std::string_view keys;
  std::uint8_t firstScanCode;
};
constexpr std::array<KeyRow, 4> kKeyRows = {{
    {"qwertyuiop", 0x10},
    {"asdfghjkl", 0x1E},
    {"zxcvbnm", 0x2C},
    {"1234567890", 0x78},  // with Alt, the digits have scan codes of their own
}};

Key scanKey(std::uint8_t scanCode) {
  return Key(1, '\0') + static_cast<char>(scanCode);
}

// The key a terminal sends as ESC and byte: byte's key with Alt held, which has no
// character code, so no prompt takes it for ESCAPE or for text.
Key altKey(char byte) {
  const char lower = byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte | 0x20) : byte;
  for (const KeyRow& row : kKeyRows)
    if (const std::size_t at = row.keys.find(lower); at != std::string_view::npos)
      return scanKey(static_cast<std::uint8_t>(row.firstScanCode + at));
  return scanKey(kUnknownScanCode);
}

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

std::optional<std::uint8_t> lookUp(std::string_view sequence) {
  for (const KeySequence& known : kSequences)
    if (known.bytes == sequence) return known.scanCode;
  return std::nullopt;
}

// A modified key such as ESC [ 1 ; 5 A (Ctrl+Up) or ESC [ 3 ; 2 ~ is read as the key
// without its modifiers.
std::string withoutModifiers(std::string_view sequence) {
  const std::size_t separator = sequence.find(';');
  if (separator == std::string_view::npos || sequence[1] != '[') return std::string(sequence);
  std::string_view number = sequence.substr(2, separator - 2);
  const char final = sequence.back();
  if (number == "1" && final != '~') number = {};
  return std::string("\x1b[") + std::string(number) + final;
}

std::uint8_t scanCodeOf(std::string_view sequence) {
  if (const auto code = lookUp(sequence)) return *code;
  return lookUp(withoutModifiers(sequence)).value_or(kUnknownScanCode);
}

}  // namespace

std::span<const KeySequence> keySequences() {
  return kSequences;
}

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
  if (pending_.size() == 1)
    keys_.emplace_back(kEscape);
  else if (pending_.size() == 2)
    keys_.push_back(altKey(pending_[1]));
  else
    keys_.push_back(scanKey(kUnknownScanCode));
  consume(pending_.size());
}

std::optional<KeyDecoder::TimePoint> KeyDecoder::deadline() const {
  if (!waitingSince_) return std::nullopt;
  return *waitingSince_ + (awaitsSequence() ? std::max(kSequenceWait, escapeDelay_) : escapeDelay_);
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

// Decodes the sequence that starts prefix bytes in: the key is the sequence's own.
bool KeyDecoder::decodeSequence(std::size_t prefix) {
  const std::string_view sequence = std::string_view(pending_).substr(prefix);
  const Recognised found = recogniseSequence(sequence);
  if (found.match == Match::Partial) return false;
  if (found.match == Match::Complete)
    keys_.push_back(scanKey(scanCodeOf(sequence.substr(0, found.length))));
  // The rest of a sequence too long to hold goes the same way, however it arrives.
  skipping_ = found.match == Match::Overlong;
  consume(prefix + found.length);
  return true;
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
  switch (byte) {
    case 0:  // no key has code 0 on its own; it only starts a two-character key
      return;
    case 127:  // what most terminals send for Backspace
      keys_.emplace_back(kBackspace);
      return;
    case '\n':  // Enter where the terminal sends line feed
      keys_.emplace_back(kReturn);
      return;
    default:
      keys_.emplace_back(1, static_cast<char>(byte));
  }
}

void KeyDecoder::consume(std::size_t count) {
  pending_.erase(0, count);
  waitingSince_.reset();
}

}  // namespace kv
