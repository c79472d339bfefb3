// What a frame costs: a frame of a day in the shop and of a bonus round
// (logic and drawing), and the present's doubling of the 320x240 picture,
// against the library's general stretch it replaces; and what building the
// world and proving every picture at start-up cost, which the player waits
// for before the grid. Run from the run folder, for the data files.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/data_file_check.h"
#include "app/game_flow.h"
#include "app/world.h"
#include "day/bonus_round.h"
#include "day/day_round.h"
#include "day/game_globals.h"
#include "day/game_state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "stage/clocks.h"
#include "stage/present.h"
#include "tests/support/world_fixture.h"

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

// One frame of a day in progress: a scripted player walks, picks and throws
// while customers come and go. Measured without the present.
void BM_DayFrame(benchmark::State& state) {
  headless::reset();
  platform::initLibrary();
  set_color_depth(16);
  set_color_conversion(COLORCONV_24_TO_16);
  platform::installSound();
  platform::setFullscreenMode();
  srand(1);
  buildWorld();
  startGame();
  startDayClock();
  DayRound round;
  int frame = 0;
  for (auto _ : state) {
    int x, y, buttons;
    DayFixture::simplePlayerInput(frame++, x, y, buttons);
    headless::setMouse(x, y);
    headless::setMouseButtons(buttons);
    round.runDayFrame();
    clear_bitmap(back_buffer);
    // Keep the day going: the clock would end it after a minute.
    day_timer = 6000;
    if (game_state->lives() < 2) game_state->setLives(3);
  }
  tearDownWorld();
  platform::exitLibrary();
}
BENCHMARK(BM_DayFrame);

// One frame of a bonus round in full flow, with toys falling and Brisel
// chasing the lowest: a new round is set up whenever the last one ends.
// Measured without the present and without the card's wait.
void BM_BonusFrame(benchmark::State& state) {
  headless::reset();
  platform::initLibrary();
  set_color_depth(16);
  set_color_conversion(COLORCONV_24_TO_16);
  platform::installSound();
  platform::setFullscreenMode();
  srand(1);
  buildWorld();
  startGame();
  day_number = 2;
  setUpNextDay(false);
  BonusRound round;
  round.runBonusFrame();  // the card and the set-up
  for (auto _ : state) {
    if (const Toy* lowest = DayFixture::lowestFallingToy())
      headless::setMouse(lowest->x() + 15, 120);
    if (round.runBonusFrame() == BonusResult::RoundOver) {
      state.PauseTiming();
      day_intro_pending = true;
      round.runBonusFrame();
      state.ResumeTiming();
    }
    clear_bitmap(back_buffer);
  }
  tearDownWorld();
  platform::exitLibrary();
}
BENCHMARK(BM_BonusFrame);

// Start-up's build of the world: every picture, bank and sound decoded from
// the data files, and torn down again.
void BM_BuildWorld(benchmark::State& state) {
  headless::reset();
  platform::initLibrary();
  set_color_depth(16);
  set_color_conversion(COLORCONV_24_TO_16);
  platform::installSound();
  platform::setFullscreenMode();
  for (auto _ : state) {
    buildWorld();
    tearDownWorld();
  }
  platform::exitLibrary();
}
BENCHMARK(BM_BuildWorld)->Unit(benchmark::kMillisecond);

// Start-up's proof, before any mode is set, that every picture decodes.
void BM_CheckPictures(benchmark::State& state) {
  headless::reset();
  platform::initLibrary();
  set_color_depth(16);
  set_color_conversion(COLORCONV_24_TO_16);
  for (auto _ : state) checkPictures();
  platform::exitLibrary();
}
BENCHMARK(BM_CheckPictures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
