#include <benchmark/benchmark.h>

#include <string>

#include "terminal/KeyDecoder.h"

namespace kv {
namespace {

void decode(benchmark::State& state, const std::string& bytes) {
  KeyDecoder decoder;
  const KeyDecoder::TimePoint now{};
  std::size_t keys = 0;
  for (auto _ : state) {
    decoder.feed(bytes, now);
    while (decoder.hasKey()) {
      benchmark::DoNotOptimize(decoder.takeKey());
      ++keys;
    }
  }
  state.counters["keys"] =
      benchmark::Counter(static_cast<double>(keys), benchmark::Counter::kIsRate);
}

void typedCharacters(benchmark::State& state) {
  decode(state, "The quick brown fox jumps over a lazy do");
}
BENCHMARK(typedCharacters);

// Every sequence of the table once, the way a terminal sends cursor and function keys.
void keySequencesFromTheTable(benchmark::State& state) {
  std::string bytes;
  for (const KeySequence& sequence : keySequences()) bytes += sequence.bytes;
  decode(state, bytes);
}
BENCHMARK(keySequencesFromTheTable);

// Every key of the keyboard protocol's table once, with Num Lock on, as a terminal that
// speaks the protocol sends them.
void protocolKeysFromTheTable(benchmark::State& state) {
  std::string bytes;
  for (const ProtocolKey& key : protocolKeys())
    bytes += "\x1b[" + std::to_string(key.code) + ";129u";
  decode(state, bytes);
}
BENCHMARK(protocolKeysFromTheTable);

void oneKeyAtATime(benchmark::State& state) {
  KeyDecoder decoder;
  const KeyDecoder::TimePoint now{};
  for (auto _ : state) {
    decoder.feed("x", now);
    benchmark::DoNotOptimize(decoder.takeKey());
  }
}
BENCHMARK(oneKeyAtATime);

}  // namespace
}  // namespace kv
