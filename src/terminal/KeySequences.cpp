#include "terminal/KeySequences.h"

#include <array>
#include <charconv>

namespace kv {

namespace {

// Scan codes of the PC keyboard, so the keys read like the ones the screens were made for.
constexpr std::uint8_t kUp = 0x48, kDown = 0x50, kLeft = 0x4B, kRight = 0x4D;
constexpr std::uint8_t kHome = 0x47, kEnd = 0x4F, kPageUp = 0x49, kPageDown = 0x51;
constexpr std::uint8_t kInsert = 0x52, kDelete = 0x53, kBackTab = 0x0F;
constexpr std::uint8_t kF1 = 0x3B, kF2 = 0x3C, kF3 = 0x3D, kF4 = 0x3E, kF5 = 0x3F;
constexpr std::uint8_t kF6 = 0x40, kF7 = 0x41, kF8 = 0x42, kF9 = 0x43, kF10 = 0x44;
constexpr std::uint8_t kF11 = 0x85, kF12 = 0x86;

// Terminals speaking the keyboard protocol send F1 to F4 as ESC "[" and a letter.
constexpr std::array<KeySequence, 46> kSequences = {{
    {"\x1b[A", kUp},      {"\x1bOA", kUp},      {"\x1b[B", kDown},    {"\x1bOB", kDown},
    {"\x1b[C", kRight},   {"\x1bOC", kRight},   {"\x1b[D", kLeft},    {"\x1bOD", kLeft},
    {"\x1b[H", kHome},    {"\x1bOH", kHome},    {"\x1b[1~", kHome},   {"\x1b[7~", kHome},
    {"\x1b[F", kEnd},     {"\x1bOF", kEnd},     {"\x1b[4~", kEnd},    {"\x1b[8~", kEnd},
    {"\x1b[2~", kInsert}, {"\x1b[3~", kDelete}, {"\x1b[5~", kPageUp}, {"\x1b[6~", kPageDown},
    {"\x1b[Z", kBackTab}, {"\x1bOP", kF1},      {"\x1b[11~", kF1},    {"\x1b[[A", kF1},
    {"\x1b[P", kF1},      {"\x1bOQ", kF2},      {"\x1b[12~", kF2},    {"\x1b[[B", kF2},
    {"\x1b[Q", kF2},      {"\x1bOR", kF3},      {"\x1b[13~", kF3},    {"\x1b[[C", kF3},
    {"\x1b[R", kF3},      {"\x1bOS", kF4},      {"\x1b[14~", kF4},    {"\x1b[[D", kF4},
    {"\x1b[S", kF4},      {"\x1b[15~", kF5},    {"\x1b[[E", kF5},     {"\x1b[17~", kF6},
    {"\x1b[18~", kF7},    {"\x1b[19~", kF8},    {"\x1b[20~", kF9},    {"\x1b[21~", kF10},
    {"\x1b[23~", kF11},   {"\x1b[24~", kF12},
}};

// A key without a character code as constant text: code 0 and the scan code.
template <std::uint8_t scanCode>
constexpr std::array<char, 2> kScanKeyBytes = {'\0', static_cast<char>(scanCode)};
template <std::uint8_t scanCode>
constexpr std::string_view kScanKey{kScanKeyBytes<scanCode>.data(), 2};

// The keypad's keys have codes of their own in the protocol: its digits and signs are
// typed as theirs, its Enter is RETURN, and without Num Lock it moves as the cursor keys.
constexpr std::array<ProtocolKey, 32> kProtocolKeys = {{
    {27, kEscape},
    {13, kReturn},
    {9, "\t"},
    {127, kBackspace},
    {57399, "0"},
    {57400, "1"},
    {57401, "2"},
    {57402, "3"},
    {57403, "4"},
    {57404, "5"},
    {57405, "6"},
    {57406, "7"},
    {57407, "8"},
    {57408, "9"},
    {57409, "."},
    {57410, "/"},
    {57411, "*"},
    {57412, "-"},
    {57413, "+"},
    {57414, kReturn},
    {57415, "="},
    {57416, ","},
    {57417, kScanKey<kLeft>},
    {57418, kScanKey<kRight>},
    {57419, kScanKey<kUp>},
    {57420, kScanKey<kDown>},
    {57421, kScanKey<kPageUp>},
    {57422, kScanKey<kPageDown>},
    {57423, kScanKey<kHome>},
    {57424, kScanKey<kEnd>},
    {57425, kScanKey<kInsert>},
    {57426, kScanKey<kDelete>},
}};

// Codes of keys that only modify others, or lock: pressed alone they are no key.
constexpr std::uint32_t kFirstLockKey = 57358, kLastLockKey = 57360;
constexpr std::uint32_t kFirstModifierKey = 57441, kLastModifierKey = 57454;

// The protocol's modifier bits that matter here: Shift and Ctrl; the locks change no
// key; any other (Alt, or Super, Hyper and Meta, which a terminal rarely passes on)
// makes a key without a character code.
constexpr unsigned kShift = 1, kCtrl = 4, kCapsLock = 64, kNumLock = 128;
constexpr unsigned kKeyReleased = 3;  // the event type of a key let go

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

// What follows the separator's count-th occurrence, up to the next one.
std::string_view part(std::string_view text, char separator, int count) {
  for (; count > 0; --count) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) return {};
    text.remove_prefix(at + 1);
  }
  return text.substr(0, text.find(separator));
}

// The number in a sequence's parameters at field (split by ";") and sub-field (split by
// ":"); nothing where it is absent, empty or not a number.
std::optional<std::uint32_t> parameter(std::string_view parameters, int field, int subField) {
  const std::string_view text = part(part(parameters, ';', field), ':', subField);
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The modifiers held, without the locks; the field counts from 1 for none.
unsigned heldModifiers(std::string_view parameters) {
  const std::uint32_t field = parameter(parameters, 1, 0).value_or(1);
  return (field > 0 ? field - 1 : 0) & ~(kCapsLock | kNumLock);
}

bool isReleased(std::string_view parameters) {
  return parameter(parameters, 1, 1) == kKeyReleased;
}

bool isModifierKey(std::uint32_t code) {
  return (code >= kFirstLockKey && code <= kLastLockKey) ||
         (code >= kFirstModifierKey && code <= kLastModifierKey);
}

const ProtocolKey* findProtocolKey(std::uint32_t code) {
  for (const ProtocolKey& key : kProtocolKeys)
    if (key.code == code) return &key;
  return nullptr;
}

// The byte a terminal sends for Ctrl and a key without the protocol; a key that Ctrl
// does not change there stays itself.
std::uint32_t controlByte(std::uint32_t code) {
  if ((code >= 'a' && code <= 'z') || (code >= '@' && code <= '_')) return code & 0x1F;
  switch (code) {
    case ' ':
    case '2':
      return 0;
    case '3':
      return 0x1B;
    case '4':
      return 0x1C;
    case '5':
      return 0x1D;
    case '6':
    case '~':
      return 0x1E;
    case '7':
    case '/':
      return 0x1F;
    case '8':
    case '?':
      return 0x7F;
    default:
      return code;
  }
}

SequenceMeaning meaningOfCode(std::uint32_t code) {
  if (code > 0xFF) return scanKey(kUnknownScanCode);
  if (const auto character = codeOfByte(static_cast<unsigned char>(code)))
    return Key(1, *character);
  return std::monostate{};
}

// The character a key types: the text the terminal reports with it, or the key's own
// character, shifted where Shift is held (the shifted key the terminal reports, or a
// capital letter). A key whose character is not known or not " " to "~" has no code.
Key typedKey(std::uint32_t code, unsigned held, std::string_view parameters) {
  const bool shifted = (held & kShift) != 0;
  std::optional<std::uint32_t> character = parameter(parameters, 2, 0);
  if (!character && shifted) character = parameter(parameters, 0, 1);
  if (!character && shifted && code >= 'a' && code <= 'z') character = code - 'a' + 'A';
  if (!character && !shifted) character = code;
  if (!character || *character < ' ' || *character > '~') return scanKey(kUnknownScanCode);
  return Key(1, static_cast<char>(*character));
}

// ESC "[" code ";" modifiers ";" text "u", with sub-fields after ":".
SequenceMeaning protocolKey(std::string_view parameters) {
  const std::uint32_t code = parameter(parameters, 0, 0).value_or(0);
  const unsigned held = heldModifiers(parameters);
  if (isModifierKey(code)) return std::monostate{};
  if ((held & ~(kShift | kCtrl)) != 0)
    return code < 0x80 ? altKey(static_cast<char>(code)) : scanKey(kUnknownScanCode);
  if (const ProtocolKey* key = findProtocolKey(code)) return Key(key->key);
  if ((held & kCtrl) != 0) return meaningOfCode(controlByte(code));
  return typedKey(code, held, parameters);
}

std::optional<TerminalAnswer> answerOf(std::string_view sequence) {
  if (sequence.size() < 4 || sequence[1] != '[' || sequence[2] != '?') return std::nullopt;
  if (sequence.back() == 'u') return TerminalAnswer::KeyboardFlags;
  if (sequence.back() == 'c') return TerminalAnswer::DeviceAttributes;
  return std::nullopt;
}

}  // namespace

std::span<const KeySequence> keySequences() {
  return kSequences;
}

std::span<const ProtocolKey> protocolKeys() {
  return kProtocolKeys;
}

SequenceMeaning meaningOf(std::string_view sequence) {
  if (const auto answer = answerOf(sequence)) return *answer;
  if (sequence[1] == '[') {
    const std::string_view parameters = sequence.substr(2, sequence.size() - 3);
    if (isReleased(parameters)) return std::monostate{};
    if (sequence.back() == 'u') return protocolKey(parameters);
  }
  return scanKey(scanCodeOf(sequence));
}

Key scanKey(std::uint8_t scanCode) {
  return Key(1, '\0') + static_cast<char>(scanCode);
}

std::optional<char> codeOfByte(unsigned char byte) {
  switch (byte) {
    case 0:  // no key has code 0 on its own; it only starts a two-character key
      return std::nullopt;
    case 127:  // what most terminals send for Backspace
      return kBackspace[0];
    case '\n':  // Enter where the terminal sends line feed
      return kReturn[0];
    default:
      return static_cast<char>(byte);
  }
}

Key altKey(char byte) {
  const char lower = byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte | 0x20) : byte;
  for (const KeyRow& row : kKeyRows)
    if (const std::size_t at = row.keys.find(lower); at != std::string_view::npos)
      return scanKey(static_cast<std::uint8_t>(row.firstScanCode + at));
  return scanKey(kUnknownScanCode);
}

}  // namespace kv
