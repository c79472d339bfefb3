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

#include "data/data_files.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/support/game_fixture.h"
#include "tests/support/players.h"
#include "tests/support/screen_checks.h"

namespace {

using State = MusicTrack::State;
using Mode = GameFlow::Mode;
constexpr int kBonusToys = BonusRound::kToys;

// Day 3 of a game, reached as a game reaches it: day 2's tally sets it up.
class BonusRoundTest : public DayFixture {
 protected:
  void SetUp() override {
    DayFixture::SetUp();
    record().setDayNumber(2);
    flow().setUpNextDay(false);
  }

  BonusRound& bonus() { return flow().bonus(); }

  // The card and the set-up, on the random sequence of `seed`; the pointer
  // where Brisel stands still.
  void runCard(unsigned seed = 1) {
    srand(seed);
    headless::setMouse(135, 120);
    runThroughOpening();
  }

  // Runs frames with the pointer on the lowest toy that `wanted` accepts,
  // where Brisel stands still under it, until the round has closed and the
  // next day is set up. Returns the frames run.
  int chaseUntilClosed(const std::function<bool(int)>& wanted) {
    const int day = record().dayNumber();
    int frames = 0;
    while (record().dayNumber() == day && frames < 5000) {
      if (const Toy* toy = lowestFallingToy(flow(), wanted)) headless::setMouse(toy->x() + 15, 120);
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
  record().setLives(7);
  record().setEarnings(4321);
  brisel().setHeldToy(std::make_unique<Toy>());
  std::vector<headless::Frame> shown;
  headless::onPresent([&](const headless::Frame& f) { shown.push_back(f); });
  runCard();

  ASSERT_EQ(shown.size(), 90u) << "89 frames of the card, then the first frame of play";
  for (size_t i = 1; i < 89; ++i) ASSERT_EQ(shown[i].hash, shown[0].hash) << "frame " << i;
  EXPECT_NE(shown[89].hash, shown[0].hash);
  EXPECT_NEAR(shown[89].seconds() - shown[0].seconds(), 1.5, 1.0 / 60 + 0.0005);
  // Only the texts and the lives: no field, no Brisel, no toys, no cursor.
  Picture expected;
  const BitmapFont& font = world().font;
  font.drawText(expected.bitmap, "EARNINGS", 0, 0, Yellow);
  font.drawText(expected.bitmap, "$4321", 0, 8, White);
  for (int x : {72, 80, 88, 96, 104}) draw_sprite(expected.bitmap, world().pictures.life(), x, 0);
  font.drawText(expected.bitmap, "Catch the Toys!", 100, 232, Yellow);
  font.drawText(expected.bitmap, "Bonus Round!", 112, 112, Yellow);
  font.drawText(expected.bitmap, "Day    3", 128, 120, Red);
  EXPECT_EQ(differences(pixelsOf(shown[0]), expected.bitmap), 0);

  // The tune was fed under the card, from its first frames, and plays on.
  ASSERT_EQ(headless::streams().size(), 1u);
  EXPECT_NEAR(double(headless::streams()[0].startTicks - shown[1].ticks), 0, 1);
  EXPECT_EQ(headless::streams()[0].lateFeeds, 0);
  EXPECT_EQ(world().music.bonusRound().state(), State::Playing);
  EXPECT_FALSE(record().dayIntroPending());
  EXPECT_EQ(brisel().y(), 160);
  EXPECT_EQ(brisel().heldToy(), nullptr) << "the day's toy stays in the shop";
  EXPECT_EQ(bonus().caught(), 0);
  for (int i = 0; i < kBonusToys; ++i) ASSERT_NE(bonus().toy(i), nullptr);
}

TEST_F(BonusRoundTest, AFrameOfPlayShowsTheFieldBriselTheToysAndTheCursor) {
  runCard();
  while (bonus().released() == 0) runFrames(1);
  headless::setMouse(135, 100);
  runFrames(1);
  const Toy& toy = *bonus().toy(0);
  const headless::Frame& frame = headless::frames().back();
  const SpriteBank& sprites = world().sprites;
  EXPECT_TRUE(showsImage(pixelsOf(frame), sprites.toyImage(toy.kind()), toy.x(), toy.y()));
  EXPECT_TRUE(showsImage(pixelsOf(frame), sprites.briselFrame(7), 120, 160))
      << "she stands facing forward with the net";
  EXPECT_TRUE(showsImage(pixelsOf(frame), world().pictures.cursor(), 131, 96));
  EXPECT_TRUE(shows("Catch the Toys!", 100, 232, Yellow));
  EXPECT_TRUE(shows("EARNINGS", 0, 0, Yellow));
  // The field where nothing is drawn over it.
  EXPECT_EQ(pixelsOf(frame)(300, 120), getpixel(world().pictures.fieldBackground(), 300, 120));
}

TEST_F(BonusRoundTest, TheToysStartAcrossTheFieldEachWithin75OfTheLast) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    record().setDayIntroPending(true);
    runCard(seed);
    int previous = 144;
    for (int i = 0; i < kBonusToys; ++i) {
      const Toy* toy = bonus().toy(i);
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
    record().setDayNumber(2);
    flow().setUpNextDay(false);
    runCard();
    const int before = record().earnings();
    bool perfectShown = false;
    headless::onPresent([&](const headless::Frame& f) {
      perfectShown =
          perfectShown || showsText(world().font, pixelsOf(f), "Perfect  $2000", 104, 120, Blue);
    });
    chaseUntilClosed([&](int slot) { return slot != c.skippedSlot; });
    headless::onPresent(nullptr);
    EXPECT_EQ(record().dayNumber(), 4);
    EXPECT_EQ(record().earnings() - before, c.paid);
    EXPECT_EQ(perfectShown, c.skippedSlot < 0);
  }
}

TEST_F(BonusRoundTest, EveryRoundReleasesFiftyAndDay3HalfAsOftenAsLaterOnes) {
  // Frames from the set-up to the 50th release, summed over seeded rounds.
  auto framesToRelease = [&](int day) {
    long total = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(::testing::Message() << "day " << day << ", seed " << seed);
      record().setDayNumber(day - 1);
      flow().setUpNextDay(false);
      srand(seed);
      const int64_t from = headless::nowTicks();
      runThroughOpening();
      int frames = 0;
      bool ended = false;
      while (flow().mode() == Mode::BonusRound) {
        if (bonus().released() < kBonusToys) ++frames;
        // The round ends in the frame the last toy goes, and not before.
        bool anyLeft = false;
        for (int i = 0; i < kBonusToys; ++i) anyLeft = anyLeft || bonus().toy(i);
        EXPECT_FALSE(ended) << "a frame after the end";
        ended = bonus().released() == kBonusToys && !anyLeft;
        EXPECT_EQ(world().dayClock.timeUp(), ended);
        runFrames(1);
      }
      EXPECT_TRUE(ended);
      EXPECT_EQ(flow().mode(), Mode::BonusTally);
      EXPECT_EQ(world().music.bonusRound().state(), State::Unloaded);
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
    record().setDayIntroPending(true);
    runCard();
    bonus().clearToys();
    bonus()[0] = std::make_unique<Toy>();
    bonus()[0]->restock();
    bonus()[0]->setPosition(200, 158);
    bonus().setReleased(kBonusToys);
    bonus().setCaught(0);
    brisel().setPosition(164, 160);
    const int64_t from = headless::nowTicks();
    headless::setMouse(c.pointerX, 120);
    runFrames(1);
    EXPECT_EQ(brisel().x(), c.caught ? 168 : 164);
    EXPECT_EQ(bonus().toy(0), nullptr);
    EXPECT_EQ(bonus().caught(), c.caught ? 1 : 0);
    EXPECT_EQ(soundsPlayed(from), std::vector<std::string>{c.caught ? data_files::kScoreSound
                                                                    : data_files::kCustomerSound});
  }
}

TEST_F(BonusRoundTest, OnlyTheRoundsOwnEndClosesIt) {
  runCard();
  for (int i = 0; i < 100; ++i) runFrames(1);
  // The day clock, still running, ends its sixty seconds during a pause.
  world().dayClock.setTimeUp(true);
  const int before = record().earnings();
  runFrames(1);
  EXPECT_EQ(record().dayNumber(), 3) << "the round goes on";
  chaseUntilClosed([](int) { return true; });
  EXPECT_EQ(record().dayNumber(), 4);
  EXPECT_EQ(record().earnings() - before, 3000) << "every toy fell, and every one was caught";
  EXPECT_EQ(world().music.bonusRound().state(), State::Unloaded);
  for (int i = 0; i < kBonusToys; ++i) EXPECT_EQ(bonus().toy(i), nullptr);
}

TEST_F(BonusRoundTest, EscapeInTheRoundLeavesNoToyBehind) {
  runCard();
  for (int i = 0; i < 60; ++i) runFrames(1);
  headless::setKey(KEY_ESC, true);
  runFrames(1);
  EXPECT_FALSE(flow().inGame());
  for (int i = 0; i < kBonusToys; ++i) EXPECT_EQ(bonus().toy(i), nullptr);
  EXPECT_EQ(world().music.bonusRound().state(), State::Unloaded);
}

TEST_F(BonusRoundTest, SheStopsAtTheEdgesWhereEveryToyCanBeReached) {
  Brisel& brisel = this->brisel();
  Mouse& mouse = world().mouse;
  for (auto [pointerX, stop] : {std::pair{0, -10}, std::pair{319, 300}}) {
    brisel.setPosition(120, 160);
    headless::setMouse(pointerX, 120);
    for (int i = 0; i < 200; ++i) {
      mouse.poll();
      brisel.updateBonus(mouse);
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
  Brisel& brisel = this->brisel();
  Mouse& mouse = world().mouse;
  const SpriteBank& sprites = world().sprites;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << " for " << c.steps);
    brisel.startNewGame();
    brisel.setPosition(140, 160);
    for (int i = 0; i < c.steps; ++i) {
      headless::setMouse(brisel.x() + c.dx, 120);
      mouse.poll();
      brisel.updateBonus(mouse);
    }
    Picture drawn;
    brisel.drawBonus(drawn.bitmap, sprites);
    EXPECT_TRUE(showsImage(pixelsOf(drawn.bitmap), sprites.briselFrame(c.frame), brisel.x(), 160));
  }
}

}  // namespace
