// Arbitrary terminal input through the key decoder: every key it hands out has the
// shape the screens expect, the way the input is split into reads changes nothing
// while no time passes, and a lone ESC always comes out once its delay is over.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "console/KeyDecoder.h"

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

std::vector<Key> decodeAtOnce(const std::string& bytes) {
  KeyDecoder decoder(25ms);
  decoder.feed(bytes, KeyDecoder::TimePoint{});
  return drain(decoder, KeyDecoder::TimePoint{}, {});
}

std::vector<Key> decodeInPieces(const std::string& bytes, std::minstd_rand& random) {
  KeyDecoder decoder(25ms);
  std::vector<Key> keys;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = std::min<std::size_t>(random() % 9, bytes.size() - at);
    decoder.feed(std::string_view(bytes).substr(at, length), KeyDecoder::TimePoint{});
    decoder.expire(KeyDecoder::TimePoint{});
    while (decoder.hasKey()) keys.push_back(decoder.takeKey());
    at += length;
  }
  return drain(decoder, KeyDecoder::TimePoint{}, std::move(keys));
}

// Pieces with time passing between them: only the shape of the keys is known.
void decodeOverTime(const std::string& bytes, std::minstd_rand& random) {
  KeyDecoder decoder(25ms);
  KeyDecoder::TimePoint now{};
  std::vector<Key> keys;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = std::min<std::size_t>(random() % 9, bytes.size() - at);
    now += std::chrono::milliseconds(random() % 40);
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
  require(decodeInPieces(bytes, random) == decodeAtOnce(bytes));
  decodeOverTime(bytes, random);
  return 0;
}
