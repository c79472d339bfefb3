// What a frame costs: a frame of the title, of a day in the shop and of a
// bonus round (logic, drawing and the present's doubling), and the doubling
// of the 320x240 picture alone, against the library's general stretch it
// replaces; and what building the world and proving every picture at
// start-up cost, which the player waits for before the grid. Run from the
// run folder, for the data files:
//   cd build/run && ../tests/bench/present_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "app/data_file_check.h"
#include "app/game_flow.h"
#include "app/world.h"
#include "day/bonus_round.h"
#include "day/day_round.h"
#include "day/game_globals.h"
#include "day/game_state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screens/title_sequence.h"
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

// The world on the double, as the main routine builds it, torn down at the
// end of a benchmark.
struct HeadlessWorld {
  HeadlessWorld() {
    headless::reset();
    platform::initLibrary();
    set_color_depth(16);
    set_color_conversion(COLORCONV_24_TO_16);
    platform::installSound();
    platform::setFullscreenMode();
    srand(1);
    buildWorld();
  }
  ~HeadlessWorld() {
    tearDownWorld();
    platform::exitLibrary();
  }
};

// The present's part of a frame that is the game's: the doubling, which
// also finds the rows to send, and the clear. Sending them is the library's.
void doubleAndClear() {
  static std::vector<bool> changed;
  doubleChangedRows(back_buffer, stretch_buffer, changed);
  clear_bitmap(back_buffer);
}

// One frame of the title, where the background scrolls on every page: the
// logic, the drawing and the doubling.
void BM_TitleFrame(benchmark::State& state) {
  HeadlessWorld world;
  TitleSequence title;
  headless::setMouseButtons(0);
  for (auto _ : state) {
    // The first 250 frames of the cycle are dark and cheap.
    if (titleClock < 250) titleClock = 250;
    title.runFrame(back_buffer);
    doubleAndClear();
  }
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond);

// One frame of a day in progress, the day given (day 16 is as busy as the
// shop gets: customers come twice as often as on day 1 and the belt runs at
// double speed): a scripted player walks, picks and throws while customers
// come and go. The logic, the drawing and the doubling.
void BM_DayFrame(benchmark::State& state) {
  HeadlessWorld world;
  startGame();
  day_number = int(state.range(0)) - 1;
  setUpNextDay(false);
  startDayClock();
  DayRound round;
  int frame = 0;
  for (auto _ : state) {
    int x, y, buttons;
    DayFixture::simplePlayerInput(frame++, x, y, buttons);
    headless::setMouse(x, y);
    headless::setMouseButtons(buttons);
    round.runDayFrame();
    doubleAndClear();
    // Keep the day going: the clock would end it after a minute.
    day_timer = 6000;
    if (game_state->lives() < 2) game_state->setLives(3);
  }
}
BENCHMARK(BM_DayFrame)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

// One frame of a bonus round in full flow, the day given (from day 7 on the
// toys come twice as often as on day 3), with toys falling and Brisel
// chasing the lowest: a new round is set up whenever the last one ends. The
// logic, the drawing and the doubling, without the card's wait.
void BM_BonusFrame(benchmark::State& state) {
  HeadlessWorld world;
  startGame();
  day_number = int(state.range(0)) - 1;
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
    doubleAndClear();
  }
}
BENCHMARK(BM_BonusFrame)->Arg(3)->Arg(7)->Unit(benchmark::kMicrosecond);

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
