#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <vector>

#include "terminal/KeyDecoder.h"

namespace kv {
namespace {

using namespace std::chrono_literals;
using Keys = std::vector<Key>;

const KeyDecoder::TimePoint kStart{};

Keys drain(KeyDecoder& decoder) {
  Keys keys;
  while (decoder.hasKey()) keys.push_back(decoder.takeKey());
  return keys;
}

Key scanKey(std::uint8_t scanCode) {
  return Key(1, '\0') + static_cast<char>(scanCode);
}

Keys decodeAll(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.feed(bytes, kStart);
  return drain(decoder);
}

}  // namespace

void PrintTo(const KeySequence& sequence, std::ostream* out) {
  *out << testing::PrintToString(std::string(sequence.bytes));
}

namespace {

class KnownSequence : public testing::TestWithParam<KeySequence> {};

TEST_P(KnownSequence, IsOneKeyWithItsScanCode) {
  const KeySequence sequence = GetParam();
  EXPECT_EQ(decodeAll(sequence.bytes), Keys{scanKey(sequence.scanCode)});
}

TEST_P(KnownSequence, SplitAcrossReadsIsStillOneKey) {
  const KeySequence sequence = GetParam();
  KeyDecoder decoder;
  for (const char byte : sequence.bytes) {
    EXPECT_FALSE(decoder.hasKey());
    decoder.feed(std::string_view(&byte, 1), kStart + 1ms);
  }
  EXPECT_EQ(drain(decoder), Keys{scanKey(sequence.scanCode)});
}

TEST_P(KnownSequence, KeepsItsPlaceAmongTypedKeys) {
  const std::string bytes = "a" + std::string(GetParam().bytes) + "b";
  EXPECT_EQ(decodeAll(bytes), (Keys{"a", scanKey(GetParam().scanCode), "b"}));
}

// A test name spelt from the sequence's bytes, e.g. EscBracket1Tilde for "\x1b[1~".
std::string sequenceName(const testing::TestParamInfo<KeySequence>& info) {
  std::string name;
  for (const char byte : info.param.bytes) {
    if (byte == '\x1b')
      name += "Esc";
    else if (byte == '[')
      name += "Bracket";
    else if (byte == '~')
      name += "Tilde";
    else if (byte == ';')
      name += "Semicolon";
    else if (std::isalnum(static_cast<unsigned char>(byte)))
      name += byte;
    else
      name += "x" + std::to_string(static_cast<unsigned char>(byte));
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Table, KnownSequence, testing::ValuesIn(keySequences()), sequenceName);

}  // namespace

void PrintTo(const ProtocolKey& key, std::ostream* out) {
  *out << key.code;
}

namespace {

// A key of the keyboard protocol, as ESC "[" code, then the modifiers field, then "u".
std::string protocolBytes(std::uint32_t code, std::string_view modifiers = {}) {
  return "\x1b[" + std::to_string(code) + (modifiers.empty() ? "" : ";") + std::string(modifiers) +
         "u";
}

class ProtocolKeyCode : public testing::TestWithParam<ProtocolKey> {};

// The lock keys change nothing, and a key held down repeats it; all at once, with no
// wait for more bytes.
TEST_P(ProtocolKeyCode, IsItsKeyWhateverTheLocks) {
  const ProtocolKey key = GetParam();
  for (const std::string_view modifiers : {"", "1", "65", "129", "193", "1:1", "129:2"}) {
    SCOPED_TRACE(modifiers);
    KeyDecoder decoder;
    decoder.feed(protocolBytes(key.code, modifiers), kStart);
    EXPECT_FALSE(decoder.deadline());
    EXPECT_EQ(drain(decoder), Keys{Key(key.key)});
  }
}

TEST_P(ProtocolKeyCode, LetGoIsNoKey) {
  EXPECT_EQ(decodeAll(protocolBytes(GetParam().code, "1:3")), Keys{});
}

TEST_P(ProtocolKeyCode, SplitAcrossReadsKeepsItsPlaceAmongTypedKeys) {
  const std::string bytes = "a" + protocolBytes(GetParam().code, "129") + "b";
  KeyDecoder decoder;
  for (const char byte : bytes) decoder.feed(std::string_view(&byte, 1), kStart + 1ms);
  EXPECT_EQ(drain(decoder), (Keys{"a", Key(GetParam().key), "b"}));
}

INSTANTIATE_TEST_SUITE_P(Table, ProtocolKeyCode, testing::ValuesIn(protocolKeys()),
                         [](const testing::TestParamInfo<ProtocolKey>& info) {
                           return "Code" + std::to_string(info.param.code);
                         });

struct Decoding {
  const char* name;
  std::string bytes;
  Keys keys;
};

void PrintTo(const Decoding& decoding, std::ostream* out) {
  *out << decoding.name;
}

class Decodes : public testing::TestWithParam<Decoding> {};

TEST_P(Decodes, BytesIntoKeys) {
  EXPECT_EQ(decodeAll(GetParam().bytes), GetParam().keys);
}

const Key kUp = scanKey(0x48);
const Key kUnknown = scanKey(kUnknownScanCode);
const Key kAltX = scanKey(0x2D);

INSTANTIATE_TEST_SUITE_P(
    Cases, Decodes,
    testing::Values(
        Decoding{"DeleteIsBackspace", "\x7f", {"\b"}}, Decoding{"CtrlHIsBackspace", "\x08", {"\b"}},
        Decoding{"CarriageReturnIsReturn", "\r", {"\r"}},
        Decoding{"LineFeedIsReturn", "\n", {"\r"}},
        Decoding{"EscapeAndALetterAreAltWithTheLetter",
                 "\x1bx\x1bQ\x1b"
                 "1q",
                 {kAltX, scanKey(0x10), scanKey(0x78), "q"}},
        Decoding{"EscapeAndPunctuationIsAKeyWithoutACode", "\x1b;\x1b~", {kUnknown, kUnknown}},
        Decoding{"EscapeAndAControlByteIsAKeyWithoutACode",
                 "\x1b\r\x1b\x7f\x1b\t",
                 {kUnknown, kUnknown, kUnknown}},
        Decoding{"EscapeBeforeASequenceIsAltWithThatKey", "\x1b\x1b[A", {kUp}},
        Decoding{"EscapeAndEscapeIsAltWithEscape",
                 "\x1b\x1bx\x1b\x1b\x1b[A",
                 {kUnknown, "x", kUnknown, kUp}},
        Decoding{"HighBytesAreOneKeyEach", "\x80\xc3\xa9\xff", {"\x80", "\xc3", "\xa9", "\xff"}},
        Decoding{"CtrlLIsAKeyOfItsOwn", "a\x0c", {"a", "\x0c"}},
        Decoding{"UnknownCsiIsConsumedWhole", "\x1b[200~1", {kUnknown, "1"}},
        Decoding{"CsiWithIntermediateIsConsumedWhole", "\x1b[2 qz", {kUnknown, "z"}},
        Decoding{"ModifiedCursorKeyIsTheCursorKey", "\x1b[1;5A", {kUp}},
        Decoding{"ModifiedDeleteIsDelete", "\x1b[3;2~", {scanKey(0x53)}},
        Decoding{"BrokenCsiIsDroppedUpToTheBreak", "\x1b[12\x1b[A", {kUp}},
        Decoding{"NulIsNoKey", std::string("a\0b", 3), {"a", "b"}},
        Decoding{"OverlongCsiIsDroppedWhole", "\x1b[" + std::string(30, '9') + "A7", {"7"}},
        Decoding{"OverlongCsiEndsAtAByteOutsideItsGrammar",
                 "\x1b[" + std::string(20, '1') + "\r",
                 {"\r"}},
        Decoding{"TypedAheadKeysKeepTheirOrder",
                 "a\x1b[Ab\x7f\r\x1bOPx",
                 {"a", kUp, "b", "\b", "\r", scanKey(0x3B), "x"}},
        // The keyboard protocol: Ctrl and a key is the byte a terminal sends for it
        // without the protocol, so the interrupt, quit and suspend keys, Ctrl+L and
        // Ctrl+H, M and [ keep their meanings; the locks change nothing.
        Decoding{"ProtocolCtrlKeysAreTheirControlBytes",
                 "\x1b[99;5u\x1b[122;5u\x1b[92;5u\x1b[108;5u\x1b[104;5u\x1b[109;5u\x1b[91;5u",
                 {"\x03", "\x1a", "\x1c", "\x0c", "\b", "\r", "\x1b"}},
        Decoding{"ProtocolCtrlKeysWithLocksAndShift",
                 "\x1b[99;69u\x1b[99;133u\x1b[99;197u\x1b[99;6u",
                 {"\x03", "\x03", "\x03", "\x03"}},
        Decoding{"ProtocolCtrlWithAKeyItLeavesAloneIsThatKey", "\x1b[49;5u\x1b[32;5ux", {"1", "x"}},
        Decoding{"ProtocolCharactersAreThemselves",
                 "\x1b[97u\x1b[97;65u\x1b[126u\x1b[32u",
                 {"a", "a", "~", " "}},
        Decoding{"ProtocolShiftTypesTheShiftedCharacter",
                 "\x1b[97;2u\x1b[49:33;2u\x1b[49;2;33u",
                 {"A", "!", "!"}},
        Decoding{"ProtocolCharacterNotKnownHasNoCode",
                 "\x1b[49;2u\x1b[233u\x1b[57376u",
                 {kUnknown, kUnknown, kUnknown}},
        Decoding{"ProtocolAltKeyIsTheAltKey",
                 "\x1b[120;3u\x1b[120;4u\x1b[27;3u",
                 {kAltX, kAltX, kUnknown}},
        Decoding{"ProtocolModifierAloneOrLetGoIsNoKey",
                 "\x1b[57441;2u\x1b[57358;65ua\x1b[97;1:3u",
                 {"a"}},
        Decoding{"ProtocolTildeAndLetterFormsDropTheirModifiers",
                 "\x1b[3;129~\x1b[1;129A\x1b[1;5P\x1b[S\x1b[1;1:3A",
                 {scanKey(0x53), kUp, scanKey(0x3B), scanKey(0x3E)}},
        Decoding{
            "EscapeJustBeforeAnAnswerIsEscape", "\x1b\x1b[?0u\x1b\x1b[?62;c", {"\x1b", "\x1b"}},
        Decoding{"AnswersOfTheTerminalAreNoKeys",
                 "a\x1b[?1u\x1b[?62;22cb\x1b[?0u\x1b[?1;2c",
                 {"a", "b"}}),
    [](const testing::TestParamInfo<Decoding>& info) { return info.param.name; });

TEST(KeyDecoderEscape, LoneEscapeWaitsForTheDelay) {
  KeyDecoder decoder(25ms);
  decoder.feed("\x1b", kStart);
  EXPECT_FALSE(decoder.hasKey());
  EXPECT_EQ(decoder.deadline(), kStart + 25ms);
  decoder.expire(kStart + 24ms);
  EXPECT_FALSE(decoder.hasKey());
  decoder.expire(kStart + 25ms);
  EXPECT_EQ(drain(decoder), Keys{"\x1b"});
  EXPECT_FALSE(decoder.deadline());
}

TEST(KeyDecoderEscape, DelayIsConfigurable) {
  KeyDecoder decoder(100ms);
  decoder.feed("\x1b", kStart);
  decoder.expire(kStart + 99ms);
  EXPECT_FALSE(decoder.hasKey());
  decoder.expire(kStart + 100ms);
  EXPECT_EQ(drain(decoder), Keys{"\x1b"});
}

// Bytes of one key press that a link delivers apart, and the key they make.
struct SplitKey {
  const char* name;
  std::vector<std::string> pieces;
  std::chrono::milliseconds gap;
  Key key;
};

void PrintTo(const SplitKey& split, std::ostream* out) {
  *out << split.name;
}

class SplitByALink : public testing::TestWithParam<SplitKey> {};

TEST_P(SplitByALink, IsStillOneKey) {
  KeyDecoder decoder;
  KeyDecoder::TimePoint now = kStart;
  for (const std::string& piece : GetParam().pieces) {
    decoder.expire(now);
    EXPECT_FALSE(decoder.hasKey());
    decoder.feed(piece, now);
    now += GetParam().gap;
  }
  decoder.expire(now + KeyDecoder::kSequenceWait);
  EXPECT_EQ(drain(decoder), Keys{GetParam().key});
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, SplitByALink,
    testing::Values(SplitKey{"CursorKeyAt20ms", {"\x1b", "[", "A"}, 20ms, kUp},
                    SplitKey{"CursorKeyAt50ms", {"\x1b", "[", "A"}, 50ms, kUp},
                    SplitKey{"FunctionKeyAt50ms", {"\x1b", "O", "P"}, 50ms, scanKey(0x3B)},
                    SplitKey{"DeleteAt50ms", {"\x1b", "[", "3", "~"}, 50ms, scanKey(0x53)},
                    SplitKey{"AltXAt50ms", {"\x1b", "x"}, 50ms, kAltX},
                    SplitKey{"AltAndCursorKeyAt50ms", {"\x1b", "\x1b", "[", "A"}, 50ms, kUp},
                    // Once the sequence has begun, the rest may come much later.
                    SplitKey{"RestOfASequenceAfter400ms", {"\x1b[1", ";5", "A"}, 400ms, kUp}),
    [](const testing::TestParamInfo<SplitKey>& info) { return info.param.name; });

TEST(KeyDecoderEscape, BytesAfterTheDelayFollowALoneEscape) {
  KeyDecoder decoder;
  decoder.feed("\x1b", kStart);
  decoder.feed("[A", kStart + KeyDecoder::kDefaultEscapeDelay);
  EXPECT_EQ(drain(decoder), (Keys{"\x1b", "[", "A"}));
}

// A sequence whose end never comes is given up after the sequence wait, as one key
// without a character code: neither ESCAPE nor text for a field.
TEST(KeyDecoderEscape, StalledSequenceIsOneKeyWithoutACode) {
  const std::pair<std::string, Key> stalls[] = {
      {"\x1b[1", kUnknown},
      {"\x1bO", scanKey(0x18)},  // Alt+O
      {"\x1b\x1b[", kUnknown},
  };
  for (const auto& [bytes, key] : stalls) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    KeyDecoder decoder;
    decoder.feed(bytes, kStart);
    EXPECT_EQ(decoder.deadline(), kStart + KeyDecoder::kSequenceWait);
    decoder.expire(kStart + KeyDecoder::kSequenceWait - 1ms);
    EXPECT_FALSE(decoder.hasKey());
    decoder.expire(kStart + KeyDecoder::kSequenceWait);
    EXPECT_EQ(drain(decoder), Keys{key});
    EXPECT_FALSE(decoder.deadline());
  }
}

// tmux holds a lone ESC back; a user who presses Escape again meanwhile sends both
// at once, and means ESCAPE.
TEST(KeyDecoderEscape, TwoEscapesWaitForTheDelayThenAreEscape) {
  KeyDecoder decoder(25ms);
  decoder.feed("\x1b\x1b", kStart);
  EXPECT_EQ(decoder.deadline(), kStart + 25ms);
  decoder.expire(kStart + 24ms);
  EXPECT_FALSE(decoder.hasKey());
  decoder.expire(kStart + 25ms);
  EXPECT_EQ(drain(decoder), Keys{"\x1b"});
}

// Once the terminal sends the Escape key as a sequence, a bare ESC only begins one:
// the rest may come as late as any sequence's, and ESCAPE is the sequence's alone.
TEST(KeyDecoderEscape, WhereEscapeIsASequenceABareEscapeWaitsTheSequenceWait) {
  KeyDecoder decoder;
  decoder.expectEscapeAsSequence();
  decoder.feed("\x1b[27u", kStart);
  EXPECT_EQ(drain(decoder), Keys{"\x1b"});
  decoder.feed("\x1b", kStart);
  EXPECT_EQ(decoder.deadline(), kStart + KeyDecoder::kSequenceWait);
  decoder.feed("[27", kStart + 300ms);
  decoder.feed("u", kStart + 600ms);
  EXPECT_EQ(drain(decoder), Keys{"\x1b"});
  // Nothing after it at all: the one key it can be.
  decoder.feed("\x1b", kStart + 1s);
  decoder.expire(kStart + 1s + KeyDecoder::kSequenceWait - 1ms);
  EXPECT_FALSE(decoder.hasKey());
  decoder.expire(kStart + 1s + KeyDecoder::kSequenceWait);
  EXPECT_EQ(drain(decoder), Keys{"\x1b"});
}

// The answers come out in the order the terminal sent them, apart from the keys and
// however they are split, and as late as they come.
TEST(KeyDecoderAnswers, AreSetApartInOrderHoweverSplit) {
  const std::string bytes = "x\x1b[?0u\x1b[27u\x1b[?62;c\ry\x1b[?1;2c";
  KeyDecoder decoder;
  for (const char byte : bytes) decoder.feed(std::string_view(&byte, 1), kStart);
  EXPECT_EQ(drain(decoder), (Keys{"x", "\x1b", "\r", "y"}));
  EXPECT_EQ(decoder.takeAnswer(), TerminalAnswer::KeyboardFlags);
  EXPECT_EQ(decoder.takeAnswer(), TerminalAnswer::DeviceAttributes);
  EXPECT_EQ(decoder.takeAnswer(), TerminalAnswer::DeviceAttributes);
  EXPECT_EQ(decoder.takeAnswer(), std::nullopt);
}

// Whatever split a sequence too long for a key, none of its digits reaches a field,
// and once the sequence wait has passed without its end, typing counts again.
TEST(KeyDecoderEscape, OverlongSequenceIsDroppedHoweverItArrives) {
  KeyDecoder decoder;
  decoder.feed("\x1b[" + std::string(14, '5'), kStart);
  decoder.feed(std::string(10, '5'), kStart + 1ms);
  decoder.feed("~x", kStart + 2ms);
  EXPECT_EQ(drain(decoder), Keys{"x"});

  decoder.feed("\x1b[" + std::string(20, '5'), kStart + 3ms);
  EXPECT_EQ(decoder.deadline(), kStart + 3ms + KeyDecoder::kSequenceWait);
  decoder.expire(kStart + 3ms + KeyDecoder::kSequenceWait);
  decoder.feed("12", kStart + 2s);
  EXPECT_EQ(drain(decoder), (Keys{"1", "2"}));
  EXPECT_FALSE(decoder.deadline());
}

TEST(KeyDecoderEscape, ClearDropsWaitingEscapeAndKeys) {
  KeyDecoder decoder;
  decoder.feed("ab\x1b", kStart);
  decoder.clear();
  decoder.expire(kStart + 1s);
  EXPECT_FALSE(decoder.hasKey());
  EXPECT_EQ(decoder.takeKey(), "");
}

// Any bytes, split into reads up to 50 ms apart (a slow link), decode as when read at
// once, and every key is well formed.
TEST(KeyDecoderFuzz, SplittingAndJitterNeverChangeTheKeys) {
  std::mt19937 random(20240601);
  const std::string alphabet = std::string("\x1b[O;0123~ABPaz\x7f\r\x08\x80\xff", 20);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    const int length = std::uniform_int_distribution<int>(1, 24)(random);
    for (int i = 0; i < length; ++i)
      bytes += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    KeyDecoder whole;
    whole.feed(bytes, kStart);
    whole.expire(kStart + 1h);
    KeyDecoder split;
    KeyDecoder::TimePoint now = kStart;
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t piece = std::uniform_int_distribution<std::size_t>(1, 4)(random);
      split.feed(std::string_view(bytes).substr(at, piece), now);
      now += std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 50)(random));
      at += piece;
    }
    split.expire(now + 1h);
    const Keys keys = drain(whole);
    ASSERT_EQ(drain(split), keys) << testing::PrintToString(bytes);
    for (const Key& key : keys) {
      ASSERT_TRUE(key.size() == 1 || (key.size() == 2 && key[0] == '\0'));
      ASSERT_NE(key, "\x7f");
    }
  }
}

}  // namespace
}  // namespace kv
