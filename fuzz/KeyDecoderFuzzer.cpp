// Arbitrary terminal input through the key decoder: every key it hands out has the
// shape the screens expect; the way the input is split into reads changes nothing
// while no time passes, nor while the reads come less than the escape delay apart
// and every key's bytes within the sequence wait (a slow link); and whatever waits
// always comes out once its deadline is over.
//
// The same input read as a script of whole pieces, typed keys, the table's sequences,
// the keyboard protocol's keys with any locks, let-go keys and the terminal's answers,
// decodes to exactly the keys of the pieces in order and every answer, however split.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "terminal/KeyDecoder.h"
#include "terminal/KeySequences.h"

namespace {

using kv::Key;
using kv::KeyDecoder;
using namespace std::chrono_literals;

void require(bool condition) {
  if (!condition) std::abort();
}

// One character other than code 0, the line feed and DEL (they arrive as other keys),
// or code 0 and a scan code.
void requireKeyShape(const Key& key) {
  if (key.size() == 2) return require(key[0] == '\0');
  require(key.size() == 1);
  require(key[0] != '\0' && key[0] != '\n' && key[0] != '\x7f');
}

// Gives up every waiting sequence, as time passing without more input would.
std::vector<Key> drain(KeyDecoder& decoder, KeyDecoder::TimePoint now, std::vector<Key> keys) {
  for (int rounds = 0; auto deadline = decoder.deadline(); ++rounds) {
    require(rounds <= 64);
    require(*deadline >= now - 1h);
    now = *deadline;
    decoder.expire(now);
    const auto next = decoder.deadline();
    require(!next || *next > *deadline);
  }
  while (decoder.hasKey()) keys.push_back(decoder.takeKey());
  require(decoder.takeKey().empty());
  for (const Key& key : keys) requireKeyShape(key);
  return keys;
}

// Reads at most this far apart keep every key of up to 16 bytes within the sequence wait.
constexpr auto kJitter = 60ms;
static_assert(kJitter < KeyDecoder::kDefaultEscapeDelay &&
              15 * kJitter < KeyDecoder::kSequenceWait);

std::vector<Key> decodeAtOnce(const std::string& bytes) {
  KeyDecoder decoder;
  decoder.feed(bytes, KeyDecoder::TimePoint{});
  return drain(decoder, KeyDecoder::TimePoint{}, {});
}

// Pieces of at least one byte when the reads are apart in time, so that the pieces of
// one key are never more than 16 reads.
std::vector<Key> decodeInPieces(const std::string& bytes, std::minstd_rand& random,
                                std::chrono::milliseconds jitter) {
  KeyDecoder decoder;
  KeyDecoder::TimePoint now{};
  std::vector<Key> keys;
  const std::size_t shortest = jitter > 0ms ? 1 : 0;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length =
        std::min<std::size_t>(shortest + random() % (9 - shortest), bytes.size() - at);
    decoder.feed(std::string_view(bytes).substr(at, length), now);
    decoder.expire(now);
    while (decoder.hasKey()) keys.push_back(decoder.takeKey());
    at += length;
    now += std::chrono::milliseconds(random() % (jitter.count() + 1));
  }
  return drain(decoder, now, std::move(keys));
}

// A pause before the next read: mostly a link's jitter, now and then about the escape
// delay, or beyond the sequence wait.
std::chrono::milliseconds pause(std::minstd_rand& random) {
  switch (random() % 4) {
    case 0:
      return std::chrono::milliseconds(random() % 2000);
    case 1:
      return KeyDecoder::kDefaultEscapeDelay - 2ms + std::chrono::milliseconds(random() % 5);
    default:
      return std::chrono::milliseconds(random() % 40);
  }
}

// Pieces with any time passing between them: only the shape of the keys is known.
void decodeOverTime(const std::string& bytes, std::minstd_rand& random) {
  KeyDecoder decoder;
  KeyDecoder::TimePoint now{};
  std::vector<Key> keys;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = std::min<std::size_t>(random() % 9, bytes.size() - at);
    now += pause(random);
    if (random() % 2 == 0) decoder.expire(now);
    decoder.feed(std::string_view(bytes).substr(at, length), now);
    if (decoder.hasKey()) keys.push_back(decoder.takeKey());
    at += length;
  }
  drain(decoder, now, std::move(keys));
}

// A script: the bytes the terminal sends, the keys they are and the answers among them.
struct Script {
  std::string bytes;
  std::vector<Key> keys;
  std::vector<kv::TerminalAnswer> answers;
};

// The protocol's modifiers fields that change no key: none, the locks, a repeat.
constexpr std::string_view kLocks[] = {"", ";1", ";65", ";129", ";193", ";1:2", ";129:2"};

std::string protocolBytes(std::uint32_t code, std::string_view modifiers) {
  return "\x1b[" + std::to_string(code) + std::string(modifiers) + "u";
}

void addAnswer(Script& script, unsigned choice) {
  constexpr std::string_view kAnswers[] = {"\x1b[?0u",   "\x1b[?1u",   "\x1b[?31u",
                                           "\x1b[?62;c", "\x1b[?1;2c", "\x1b[?62;4;22c"};
  const std::string_view answer = kAnswers[choice % std::size(kAnswers)];
  script.bytes += answer;
  script.answers.push_back(answer.back() == 'u' ? kv::TerminalAnswer::KeyboardFlags
                                                : kv::TerminalAnswer::DeviceAttributes);
}

// Ctrl and a letter: the letter's control byte, a line feed being RETURN.
void addControlLetter(Script& script, unsigned choice) {
  const char letter = static_cast<char>('a' + choice % 26);
  script.bytes += protocolBytes(static_cast<unsigned char>(letter), ";5");
  const char byte = static_cast<char>(letter & 0x1F);
  script.keys.push_back(byte == '\n' ? Key(kv::kReturn) : Key(1, byte));
}

// One piece of a script, chosen by a byte of the input and the random numbers.
void addPiece(Script& script, std::uint8_t byte, std::minstd_rand& random) {
  const auto sequences = kv::keySequences();
  const auto protocolKeys = kv::protocolKeys();
  const unsigned choice = static_cast<unsigned>(random());
  switch (byte % 8) {
    case 0: {
      const kv::KeySequence& sequence = sequences[choice % sequences.size()];
      script.bytes += sequence.bytes;
      script.keys.push_back(kv::scanKey(sequence.scanCode));
      return;
    }
    case 1: {
      const kv::ProtocolKey& key = protocolKeys[choice % protocolKeys.size()];
      script.bytes += protocolBytes(key.code, kLocks[(choice >> 8) % std::size(kLocks)]);
      script.keys.emplace_back(key.key);
      return;
    }
    case 2: {
      const char character = static_cast<char>(' ' + choice % 95);
      script.bytes += protocolBytes(static_cast<unsigned char>(character),
                                    kLocks[(choice >> 8) % std::size(kLocks)]);
      script.keys.emplace_back(1, character);
      return;
    }
    case 3:
      return addControlLetter(script, choice);
    case 4:
      script.bytes += protocolBytes(' ' + choice % 95, ";1:3");  // let go: no key
      return;
    case 5:
      return addAnswer(script, choice);
    default:
      script.bytes += static_cast<char>(' ' + byte % 95);
      script.keys.emplace_back(1, script.bytes.back());
  }
}

void requireScript(const std::string& input, std::minstd_rand& random) {
  Script script;
  for (const char byte : input) addPiece(script, static_cast<std::uint8_t>(byte), random);
  KeyDecoder decoder;
  KeyDecoder::TimePoint now{};
  std::vector<Key> keys;
  std::vector<kv::TerminalAnswer> answers;
  for (std::size_t at = 0; at < script.bytes.size();) {
    const std::size_t length = std::min<std::size_t>(1 + random() % 8, script.bytes.size() - at);
    decoder.feed(std::string_view(script.bytes).substr(at, length), now);
    while (decoder.hasKey()) keys.push_back(decoder.takeKey());
    while (const auto answer = decoder.takeAnswer()) answers.push_back(*answer);
    at += length;
    now += std::chrono::milliseconds(random() % (kJitter.count() + 1));
  }
  require(!decoder.deadline());
  require(keys == script.keys);
  require(answers == script.answers);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  std::minstd_rand random(provider.ConsumeIntegral<std::uint32_t>());
  const std::string bytes = provider.ConsumeRemainingBytesAsString();
  const std::vector<Key> atOnce = decodeAtOnce(bytes);
  require(decodeInPieces(bytes, random, 0ms) == atOnce);
  require(decodeInPieces(bytes, random, kJitter) == atOnce);
  decodeOverTime(bytes, random);
  requireScript(bytes, random);
  return 0;
}
