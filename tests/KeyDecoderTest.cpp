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
                 {"a", kUp, "b", "\b", "\r", scanKey(0x3B), "x"}}),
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

TEST(KeyDecoderEscape, TwoEscapesWaitForTheDelayThenAreOneKey) {
  KeyDecoder decoder(25ms);
  decoder.feed("\x1b\x1b", kStart);
  EXPECT_EQ(decoder.deadline(), kStart + 25ms);
  decoder.expire(kStart + 25ms);
  EXPECT_EQ(drain(decoder), Keys{kUnknown});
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
