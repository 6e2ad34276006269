#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "console/Key.h"

namespace kv {

// A sequence a terminal sends for a key without a character code, and the scan
// code that key is delivered with.
struct KeySequence {
  std::string_view bytes;
  std::uint8_t scanCode;
};

// The cursor, editing and function keys of common terminals: the table meaningOf reads,
// and the one the decoder's tests, fuzzer and benchmark take their cases from.
std::span<const KeySequence> keySequences();

// The scan code of a complete sequence that the table does not know.
inline constexpr std::uint8_t kUnknownScanCode = 0xFF;

// A key that terminals speaking the keyboard protocol send as ESC "[" code "u", by its
// code, and the key it is delivered as.
struct ProtocolKey {
  std::uint32_t code;
  std::string_view key;
};

// The protocol's keys that are no plain character: Escape, Enter, Tab, Backspace and the
// keypad. Any other code is its own character.
std::span<const ProtocolKey> protocolKeys();

// What a terminal says in answer to a question: never a key.
enum class TerminalAnswer {
  KeyboardFlags,     // ESC "[?" flags "u": the terminal speaks the keyboard protocol
  DeviceAttributes,  // ESC "[?" ... "c", which every terminal answers
};

// What a whole sequence stands for: nothing at all (a key let go, a modifier pressed
// alone), a key, or an answer.
using SequenceMeaning = std::variant<std::monostate, Key, TerminalAnswer>;

// The meaning of a whole sequence: ESC "[" parameters intermediates final, or ESC "O"
// parameters final. Modifiers are dropped from a key without a character code; with
// the protocol's keys, Ctrl makes the byte a terminal sends for it without the protocol
// (Ctrl+C the interrupt character), and Alt a key without a character code.
SequenceMeaning meaningOf(std::string_view sequence);

// A key without a character code: code 0 and the scan code.
Key scanKey(std::uint8_t scanCode);

// The character code of the key a byte stands for on its own; none for code 0.
std::optional<char> codeOfByte(unsigned char byte);

// The key a terminal sends as ESC and byte: byte's key with Alt held, which has no
// character code, so no prompt takes it for ESCAPE or for text.
Key altKey(char byte);

}  // namespace kv
