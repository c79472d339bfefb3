// What a frame's present costs: the doubling of the 320x240 picture, against
// the library's general stretch it replaces.
#include <benchmark/benchmark.h>

#include "app/present.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace {

struct Pictures {
  Pictures() {
    headless::reset();
    platform::initLibrary();
    set_color_depth(16);
    small = create_bitmap(320, 240);
    large = create_bitmap(640, 480);
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) putpixel(small, x, y, (x * 31 + y * 7) & 0xFFFF);
  }
  ~Pictures() {
    destroy_bitmap(small);
    destroy_bitmap(large);
    platform::exitLibrary();
  }
  BITMAP* small;
  BITMAP* large;
};

void BM_DoubleSize(benchmark::State& state) {
  Pictures p;
  for (auto _ : state) {
    doubleSize(p.small, p.large);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DoubleSize);

void BM_LibraryStretch(benchmark::State& state) {
  Pictures p;
  for (auto _ : state) {
    stretch_blit(p.small, p.large, 0, 0, 320, 240, 0, 0, 640, 480);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LibraryStretch);

}  // namespace

BENCHMARK_MAIN();
