// The bonus round through the game flow, frame by frame: the card, the toys'
// start positions and releases, the catches and losses, the end that only
// the round itself decides, the tally it leads to, and leaving it with
// Escape. Brisel's net walk and frames are here too.
#include "day/bonus_round.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/game_flow.h"
#include "app/main_loop.h"
#include "audio/music_set.h"
#include "data/data_files.h"
#include "day/brisel.h"
#include "day/game_globals.h"
#include "day/game_state.h"
#include "gfx/mouse.h"
#include "gfx/sprite_bank.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "stage/clocks.h"
#include "stage/pictures.h"
#include "stage/present.h"
#include "tests/support/screen_checks.h"
#include "tests/support/world_fixture.h"

namespace {

using State = MusicTrack::State;

// Day 3 of a game, reached as a game reaches it: day 2's tally sets it up.
class BonusRoundTest : public DayFixture {
 protected:
  void SetUp() override {
    DayFixture::SetUp();
    day_number = 2;
    setUpNextDay(false);
  }

  // The card and the set-up, on the random sequence of `seed`; the pointer
  // where Brisel stands still.
  void runCard(unsigned seed = 1) {
    srand(seed);
    headless::setMouse(135, 120);
    runFrames(1);
  }

  // Runs frames with the pointer on the lowest toy that `wanted` accepts,
  // where Brisel stands still under it, until the round has closed and the
  // next day is set up. Returns the frames run.
  int chaseUntilClosed(const std::function<bool(int)>& wanted) {
    const int day = day_number;
    int frames = 0;
    while (day_number == day && frames < 5000) {
      if (const Toy* toy = lowestFallingToy(wanted)) headless::setMouse(toy->x() + 15, 120);
      runFrames(1);
      ++frames;
    }
    return frames;
  }

  int countSounds(const char* name, int64_t fromTicks) const {
    auto sounds = soundsPlayed(fromTicks);
    return int(std::count(sounds.begin(), sounds.end(), std::string(name)));
  }
};

TEST_F(BonusRoundTest, TheCardShowsTheRoundAndTheDayWhileTheTuneStarts) {
  game_state->setLives(7);
  game_state->setEarnings(4321);
  game_state->brisel().setHeldToy(std::make_unique<Toy>());
  std::vector<headless::Frame> shown;
  headless::onPresent([&](const headless::Frame& f) { shown.push_back(f); });
  const double start = headless::nowSeconds();
  runCard();

  ASSERT_EQ(shown.size(), 2u) << "the card, then the first frame of play";
  EXPECT_FALSE(shown[0].vsynced) << "the card is shown at once";
  EXPECT_NEAR(shown[1].seconds() - start, 1.5, 0.02);
  // Only the texts and the lives: no field, no Brisel, no toys, no cursor.
  Picture expected;
  bitmap_font->drawText(expected.bitmap, "EARNINGS", 0, 0, Yellow);
  bitmap_font->drawText(expected.bitmap, "$4321", 0, 8, White);
  for (int x : {72, 80, 88, 96, 104}) draw_sprite(expected.bitmap, life_sprite, x, 0);
  bitmap_font->drawText(expected.bitmap, "Catch the Toys!", 100, 232, Yellow);
  bitmap_font->drawText(expected.bitmap, "Bonus Round!", 112, 112, Yellow);
  bitmap_font->drawText(expected.bitmap, "Day    3", 128, 120, Red);
  EXPECT_EQ(differences(pixelsOf(shown[0]), expected.bitmap), 0);

  // The tune was fed under the card and plays on.
  ASSERT_EQ(headless::streams().size(), 1u);
  EXPECT_GT(headless::streams()[0].pcm.size(), 0u);
  EXPECT_EQ(music_set->bonusRound().state(), State::Playing);
  EXPECT_FALSE(day_intro_pending);
  EXPECT_EQ(game_state->brisel().y(), 160);
  EXPECT_EQ(game_state->brisel().heldToy(), nullptr) << "the day's toy stays in the shop";
  EXPECT_EQ(bonus_caught, 0);
  for (const auto& toy : bonus_toys) ASSERT_NE(toy, nullptr);
}

TEST_F(BonusRoundTest, AFrameOfPlayShowsTheFieldBriselTheToysAndTheCursor) {
  runCard();
  while (bonus_released == 0) runFrames(1);
  headless::setMouse(135, 100);
  runFrames(1);
  const Toy& toy = *bonus_toys[0];
  const headless::Frame& frame = headless::frames().back();
  EXPECT_TRUE(showsImage(pixelsOf(frame), sprite_bank->toyImage(toy.kind()), toy.x(), toy.y()));
  EXPECT_TRUE(showsImage(pixelsOf(frame), sprite_bank->briselFrame(7), 120, 160))
      << "she stands facing forward with the net";
  EXPECT_TRUE(showsImage(pixelsOf(frame), cursor_sprite, 131, 96));
  EXPECT_TRUE(showsText(pixelsOf(frame), "Catch the Toys!", 100, 232, Yellow));
  EXPECT_TRUE(showsText(pixelsOf(frame), "EARNINGS", 0, 0, Yellow));
  // The field where nothing is drawn over it.
  EXPECT_EQ(pixelsOf(frame)(300, 120), getpixel(field_background, 300, 120));
}

TEST_F(BonusRoundTest, TheToysStartAcrossTheFieldEachWithin75OfTheLast) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    day_intro_pending = true;
    runCard(seed);
    int previous = 144;
    for (const auto& toy : bonus_toys) {
      ASSERT_NE(toy, nullptr);
      EXPECT_GE(toy->x(), 0);
      EXPECT_LE(toy->x(), 288);
      EXPECT_LE(std::abs(toy->x() - previous), 75);
      EXPECT_LE(toy->y(), -30) << "just above the screen";
      previous = toy->x();
    }
  }
}

TEST_F(BonusRoundTest, WhatTheTallyPaysForTheToysCaught) {
  struct Case {
    int skippedSlot;  // the toy the pointer leaves alone, or -1
    int paid;
  } cases[] = {{-1, 50 * 20 + 2000}, {12, 49 * 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skippedSlot);
    day_number = 2;
    setUpNextDay(false);
    runCard();
    const int before = game_state->earnings();
    bool perfectShown = false;
    headless::onPresent([&](const headless::Frame& f) {
      perfectShown = perfectShown || showsText(pixelsOf(f), "Perfect  $2000", 104, 120, Blue);
    });
    chaseUntilClosed([&](int slot) { return slot != c.skippedSlot; });
    headless::onPresent(nullptr);
    EXPECT_EQ(day_number, 4);
    EXPECT_EQ(game_state->earnings() - before, c.paid);
    EXPECT_EQ(perfectShown, c.skippedSlot < 0);
  }
}

TEST_F(BonusRoundTest, EveryRoundReleasesFiftyAndDay3HalfAsOftenAsLaterOnes) {
  // Frames from the set-up to the 50th release, summed over seeded rounds.
  auto framesToRelease = [&](int day) {
    long total = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(::testing::Message() << "day " << day << ", seed " << seed);
      day_number = day - 1;
      setUpNextDay(false);
      srand(seed);
      const int64_t from = headless::nowTicks();
      BonusRound round;
      int frames = 0;
      bool ended = false;
      while (round.runBonusFrame() == BonusResult::Playing) {
        if (bonus_released < kBonusToys) ++frames;
        // The round ends in the frame the last toy goes, and not before.
        bool anyLeft = std::any_of(std::begin(bonus_toys), std::end(bonus_toys),
                                   [](const auto& toy) { return toy != nullptr; });
        EXPECT_FALSE(ended) << "a frame after the end";
        ended = bonus_released == kBonusToys && !anyLeft;
        EXPECT_EQ(bool(time_up), ended);
        frame_tick = false;
        waitForFrameTick();
      }
      EXPECT_TRUE(ended);
      EXPECT_EQ(music_set->bonusRound().state(), State::Unloaded);
      // Every toy was caught or lost, each with its sound.
      EXPECT_EQ(countSounds(data_files::kScoreSound, from) +
                    countSounds(data_files::kCustomerSound, from),
                kBonusToys);
      total += frames;
    }
    return double(total);
  };
  const double day3 = framesToRelease(3);
  const double day7 = framesToRelease(7);
  EXPECT_NEAR(day3 / day7, 2.0, 0.4);
}

TEST_F(BonusRoundTest, AToyLandingAsSheArrivesUnderItIsCaught) {
  struct Case {
    int pointerX;  // she runs right to x 168 (the toy's left edge less 32), or stands
    bool caught;
  } cases[] = {{300, true}, {179, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointerX);
    day_intro_pending = true;
    runCard();
    for (auto& toy : bonus_toys) toy.reset();
    bonus_toys[0] = std::make_unique<Toy>();
    bonus_toys[0]->restock();
    bonus_toys[0]->setPosition(200, 158);
    bonus_released = kBonusToys;
    bonus_caught = 0;
    game_state->brisel().setPosition(164, 160);
    const int64_t from = headless::nowTicks();
    headless::setMouse(c.pointerX, 120);
    runFrames(1);
    EXPECT_EQ(game_state->brisel().x(), c.caught ? 168 : 164);
    EXPECT_EQ(bonus_toys[0], nullptr);
    EXPECT_EQ(bonus_caught, c.caught ? 1 : 0);
    EXPECT_EQ(soundsPlayed(from), std::vector<std::string>{c.caught ? data_files::kScoreSound
                                                                    : data_files::kCustomerSound});
  }
}

TEST_F(BonusRoundTest, OnlyTheRoundsOwnEndClosesIt) {
  runCard();
  for (int i = 0; i < 100; ++i) runFrames(1);
  // The day clock, still running, ends its sixty seconds during a pause.
  time_up = true;
  const int before = game_state->earnings();
  runFrames(1);
  EXPECT_EQ(day_number, 3) << "the round goes on";
  chaseUntilClosed([](int) { return true; });
  EXPECT_EQ(day_number, 4);
  EXPECT_EQ(game_state->earnings() - before, 3000) << "every toy fell, and every one was caught";
  EXPECT_EQ(music_set->bonusRound().state(), State::Unloaded);
  for (const auto& toy : bonus_toys) EXPECT_EQ(toy, nullptr);
}

TEST_F(BonusRoundTest, EscapeInTheRoundLeavesNoToyBehind) {
  runCard();
  for (int i = 0; i < 60; ++i) runFrames(1);
  headless::setKey(KEY_ESC, true);
  runMainLoopPass();
  EXPECT_FALSE(in_game);
  for (const auto& toy : bonus_toys) EXPECT_EQ(toy, nullptr);
  EXPECT_EQ(music_set->bonusRound().state(), State::Unloaded);
}

TEST_F(BonusRoundTest, SheStopsAtTheEdgesWhereEveryToyCanBeReached) {
  Brisel& brisel = game_state->brisel();
  for (auto [pointerX, stop] : {std::pair{0, -10}, std::pair{319, 300}}) {
    brisel.setPosition(120, 160);
    headless::setMouse(pointerX, 120);
    for (int i = 0; i < 200; ++i) {
      game_mouse->poll();
      brisel.updateBonus(*game_mouse);
    }
    EXPECT_EQ(brisel.x(), stop) << pointerX;
    // The net (x .. x + 32) reaches a toy at either end of the field.
    EXPECT_TRUE(stop + 32 >= 0 && stop <= 288 + 31);
  }
}

TEST_F(BonusRoundTest, HerFramesWithTheNet) {
  // Steps walked from a standing start, with the pointer kept where she
  // walks (dx from her) or stands, and the frame shown after them.
  struct Case {
    int dx, steps, frame;
  } cases[] = {
      {15, 3, 7},                                                            // stands: forward
      {25, 1, 8},   {25, 6, 9},   {25, 12, 10}, {25, 18, 9},   {25, 24, 8},  // walks right
      {80, 1, 8},   {80, 4, 9},   {80, 8, 10},  {80, 12, 9},   {80, 16, 8},  // runs right
      {0, 1, 11},   {0, 6, 12},   {0, 12, 13},  {0, 18, 12},                 // walks left
      {-40, 1, 11}, {-40, 4, 12}, {-40, 8, 13}, {-40, 12, 12},               // runs left
  };
  Brisel& brisel = game_state->brisel();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << " for " << c.steps);
    brisel.startNewGame();
    brisel.setPosition(140, 160);
    for (int i = 0; i < c.steps; ++i) {
      headless::setMouse(brisel.x() + c.dx, 120);
      game_mouse->poll();
      brisel.updateBonus(*game_mouse);
    }
    Picture drawn;
    brisel.drawBonus(drawn.bitmap, *sprite_bank);
    EXPECT_TRUE(
        showsImage(pixelsOf(drawn.bitmap), sprite_bank->briselFrame(c.frame), brisel.x(), 160));
  }
}

}  // namespace
