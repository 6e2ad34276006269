// Arbitrary terminal input through the key decoder: every key it hands out has the
// shape the screens expect; the way the input is split into reads changes nothing
// while no time passes, nor while the reads come less than the escape delay apart
// and every key's bytes within the sequence wait (a slow link); and whatever waits
// always comes out once its deadline is over.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "terminal/KeyDecoder.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  std::minstd_rand random(provider.ConsumeIntegral<std::uint32_t>());
  const std::string bytes = provider.ConsumeRemainingBytesAsString();
  const std::vector<Key> atOnce = decodeAtOnce(bytes);
  require(decodeInPieces(bytes, random, 0ms) == atOnce);
  require(decodeInPieces(bytes, random, kJitter) == atOnce);
  decodeOverTime(bytes, random);
  return 0;
}
