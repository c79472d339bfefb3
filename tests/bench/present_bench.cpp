// What a frame costs: a frame of the title, of a day in the shop and of a
// bonus round (logic, drawing and the present's search for the rows that
// changed); and what building the game and proving every picture at
// start-up cost, which the player waits for before the grid. Run from the
// run folder, for the data files:
//   cd build/run && ../tests/bench/present_bench
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/data_file_check.h"
#include "app/game.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/support/players.h"

namespace {

// The game on the double, as the main routine builds it, gone at the end
// of a benchmark.
struct HeadlessGame {
  HeadlessGame() {
    headless::reset();
    platform::initLibrary();
    set_color_depth(16);
    set_color_conversion(COLORCONV_24_TO_16);
    platform::installSound();
    platform::showDisplay(platform::DisplayMode::FullScreen, 0);
    headless::setKeptPictures(0);
    srand(1);
    game = std::make_unique<Game>();
  }
  ~HeadlessGame() {
    game.reset();
    platform::exitLibrary();
  }
  World& world() { return game->world(); }
  GameFlow& flow() { return game->flow(); }
  GameState& record() { return game->flow().record(); }
  std::unique_ptr<Game> game;
};

// The present's part of a frame that is the game's: finding the rows that
// changed, and the clear. Sending and scaling them is the X server's; the
// double keeps no picture here, so it costs next to nothing.
void presentAndClear(World& world) { world.canvas.present(); }

// One frame of the title, where the background scrolls on every page: the
// logic, the drawing and the doubling.
void BM_TitleFrame(benchmark::State& state) {
  HeadlessGame game;
  TitleSequence& title = game.flow().title();
  headless::setMouseButtons(0);
  for (auto _ : state) {
    // The first 250 frames of the cycle are dark and cheap.
    if (title.clock() < 250) title.setClock(250);
    title.runFrame(game.world(), game.game->table());
    presentAndClear(game.world());
  }
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond);

// A day, or a bonus round, on `day` of a new game, its opening over: play
// from the first frame.
void startPlaying(HeadlessGame& game, int day) {
  game.flow().startGame();
  game.record().setDayNumber(day - 1);
  game.flow().setUpNextDay(false);
  game.record().setDayIntroPending(false);
}

// One frame of a day in progress, the day given (day 16 is as busy as the
// shop gets: customers come twice as often as on day 1 and the belt runs at
// double speed): a scripted player walks, picks and throws while customers
// come and go. The logic, the drawing and the doubling.
void BM_DayFrame(benchmark::State& state) {
  HeadlessGame game;
  startPlaying(game, int(state.range(0)));
  World& world = game.world();
  GameState& record = game.record();
  DayRound& round = game.flow().day();
  world.dayClock.start();
  int frame = 0;
  for (auto _ : state) {
    int x, y, buttons;
    simplePlayerInput(game.flow(), world.mouse, frame++, x, y, buttons);
    headless::setMouse(x, y);
    headless::setMouseButtons(buttons);
    if (round.runFrame(world, record) == DayResult::Opening) {
      // A lost life: play goes on without the opening.
      state.PauseTiming();
      record.setDayIntroPending(false);
      world.dayClock.start();
      state.ResumeTiming();
    }
    presentAndClear(world);
    // Keep the day going: the clock would end it after a minute.
    world.dayClock.setTimeLeft(6000);
    if (record.lives() < 2) record.setLives(3);
  }
}
BENCHMARK(BM_DayFrame)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

// One frame of a bonus round in full flow, the day given (from day 7 on the
// toys come twice as often as on day 3), with toys falling and Brisel
// chasing the lowest: a new round is set up whenever the last one ends. The
// logic, the drawing and the doubling, without the card.
void BM_BonusFrame(benchmark::State& state) {
  HeadlessGame game;
  World& world = game.world();
  GameState& record = game.record();
  BonusRound& round = game.flow().bonus();
  startPlaying(game, int(state.range(0)));
  // The card's last frame lays the toys out; the frames before it only show
  // the card.
  auto setUpRound = [&] {
    record.setDayIntroPending(true);
    round.runFrame(world, record);
    world.frameClock.start();
    while (!round.runCardFrame(world, record)) headless::advance(17);
    world.frameClock.stop();
  };
  setUpRound();
  for (auto _ : state) {
    if (const Toy* lowest = lowestFallingToy(game.flow()))
      headless::setMouse(lowest->x() + 15, 120);
    if (round.runFrame(world, record) == BonusResult::RoundOver) {
      state.PauseTiming();
      setUpRound();
      state.ResumeTiming();
    }
    presentAndClear(world);
  }
}
BENCHMARK(BM_BonusFrame)->Arg(3)->Arg(7)->Unit(benchmark::kMicrosecond);

// Start-up's build of the game: every picture, bank and sound decoded from
// the data files, the belt filled, and all of it gone again.
void BM_BuildGame(benchmark::State& state) {
  headless::reset();
  platform::initLibrary();
  set_color_depth(16);
  set_color_conversion(COLORCONV_24_TO_16);
  platform::installSound();
  platform::showDisplay(platform::DisplayMode::FullScreen, 0);
  for (auto _ : state) Game game;
  platform::exitLibrary();
}
BENCHMARK(BM_BuildGame)->Unit(benchmark::kMillisecond);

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
