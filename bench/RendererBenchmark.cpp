#include <benchmark/benchmark.h>

#include "terminal/Renderer.h"

namespace kv {
namespace {

// A screen as busy as the program's: bars on rows 1 and 25, explanation text, a
// field and a prompt in their colours.
Console busyScreen() {
  Console screen;
  screen.clearScreen();
  screen.setColours(14, 1);
  screen.locate(1, 1);
  screen.print(std::string(kScreenColumns, '\xcd'));
  screen.setViewport(25, 25);
  screen.print(std::string(kScreenColumns, '\xcd'));
  screen.setViewport(2, 24);
  screen.setColours(11, 0);
  screen.locate(2, 1);
  for (int row = 2; row <= 24; ++row)
    screen.printLine("The quick brown fox jumps over the lazy dog, line " + std::to_string(row));
  screen.setColours(15, 3);
  screen.locate(16, 24, true);
  screen.print(std::string(40, ' '));
  screen.locate(16, 24);
  return screen;
}

void fullFrame(benchmark::State& state) {
  Renderer renderer(GlyphSet::Utf8);
  const Console screen = busyScreen();
  for (auto _ : state) {
    renderer.invalidate();
    benchmark::DoNotOptimize(renderer.render(screen).size());
  }
}
BENCHMARK(fullFrame);

void oneChangedCell(benchmark::State& state) {
  Renderer renderer(GlyphSet::Utf8);
  Console screen = busyScreen();
  renderer.render(screen);
  char typed = 'a';
  for (auto _ : state) {
    screen.locate(16, 24);
    screen.print(std::string(1, typed));
    typed = typed == 'a' ? 'b' : 'a';
    benchmark::DoNotOptimize(renderer.render(screen).size());
  }
}
BENCHMARK(oneChangedCell);

// Each frame the viewport scrolls up by a line: nearly every cell of rows 2 to 24 changes.
void scrolledViewport(benchmark::State& state) {
  Renderer renderer(GlyphSet::Utf8);
  Console screen = busyScreen();
  screen.setColours(11, 0);
  screen.locate(24, 1);
  renderer.render(screen);
  int line = 0;
  for (auto _ : state) {
    screen.printLine("A line of explanation that scrolls the viewport, number " +
                     std::to_string(++line));
    benchmark::DoNotOptimize(renderer.render(screen).size());
  }
}
BENCHMARK(scrolledViewport);

}  // namespace
}  // namespace kv
