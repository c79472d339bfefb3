// The tallies that close a day and a bonus round, a frame at a time on the
// virtual clock.
#include "day/tally.h"

#include <tuple>

#include "platform/headless.h"
#include "tests/support/game_fixture.h"
#include "tests/support/screen_checks.h"

namespace {

class TallyTest : public DayFixture {
 protected:
  void SetUp() override {
    DayFixture::SetUp();
    headless::onPresent([this](const headless::Frame& f) { shown_.push_back(f); });
  }
  // Runs the tally begun, a frame a pass, to its last frame; returns the
  // time from its first frame to its end, when the next frame is due.
  double runTally() {
    const double start = headless::nowSeconds();
    for (;;) {
      const bool over = flow().tally().runFrame(world(), record());
      world().frameClock.forgetTick();
      world().canvas.present();
      world().frameClock.waitForTick();
      if (over) return headless::nowSeconds() - start;
    }
  }
  // Pixels in which a tally frame differs from the one a test expects,
  // drawn with the game's own font.
  int differencesFrom(const headless::Frame& frame, BITMAP* background,
                      std::vector<std::tuple<std::string, int, int, FontColour>> texts) {
    Picture expected;
    blit(background, expected.bitmap, 0, 0, 0, 0, 320, 240);
    for (const auto& [text, x, y, colour] : texts)
      world().font.drawText(expected.bitmap, text, x, y, colour);
    return differences(pixelsOf(frame), expected.bitmap);
  }
  // The first frame shown at or after `seconds` into the tally.
  const headless::Frame& frameAt(double seconds) const {
    for (const headless::Frame& f : shown_)
      if (f.seconds() - shown_[0].seconds() >= seconds - 1e-9) return f;
    return shown_.back();
  }
  std::vector<headless::Frame> shown_;
};

// A frame of the timer's 60 Hz, and the most a step may come late by it.
constexpr double kFrame = 1.0 / 60 + 0.0005;

TEST_F(TallyTest, ADayWithoutSalesShowsOnlyDayCompleteForThreeAndAHalfSeconds) {
  flow().tally().beginDay(world(), record());
  EXPECT_NEAR(runTally(), 3.5, kFrame);
  EXPECT_NEAR(double(shown_.size()), 3.5 * 60, 1);
  for (const headless::Frame& f : shown_) {
    ASSERT_TRUE(f.vsynced);
    ASSERT_EQ(
        differencesFrom(f, world().pictures.shopBackground(), {{"Day  Complete!", 104, 112, Blue}}),
        0)
        << f.seconds();
  }
  EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound/levelcomplete.wav"});
}

TEST_F(TallyTest, EachSaleIsCountedIntoTwentyDollars) {
  record().setDaySales(3);
  record().setEarnings(500);
  const int64_t startTicks = headless::nowTicks();
  flow().tally().beginDay(world(), record());
  EXPECT_EQ(record().daySales(), 0) << "the sales went into the tally";
  EXPECT_NEAR(runTally(), 3.5 + 0.3, kFrame);
  EXPECT_EQ(record().earnings(), 560);
  EXPECT_EQ(flow().tally().count(), 0);
  for (int step = 1; step <= 3; ++step) {
    // Each step's numbers show 100 ms after its tick, within a frame.
    const double at = 2.0 + 0.1 * step;
    const std::vector<std::tuple<std::string, int, int, FontColour>> numbers = {
        {"Day  Complete!", 104, 112, Blue},
        {"Sales x " + std::to_string(3 - step), 120, 128, Yellow},
        {"Earnings $" + std::to_string(500 + 20 * step), 96, 136, White}};
    EXPECT_EQ(differencesFrom(frameAt(at), world().pictures.shopBackground(), numbers), 0)
        << "step " << step;
    EXPECT_NE(differencesFrom(frameAt(at - kFrame), world().pictures.shopBackground(), numbers), 0)
        << "step " << step << " shown early";
  }
  std::vector<std::string> expected = {"sound/levelcomplete.wav", "sound/addingpoint.wav",
                                       "sound/addingpoint.wav", "sound/addingpoint.wav"};
  EXPECT_EQ(soundsPlayed(startTicks), expected);
  // The ticks come 2.0, 2.1 and 2.2 s in, each within a frame.
  int step = 0;
  for (const auto& e : headless::soundEvents()) {
    if (e.kind != headless::SoundEvent::Play || e.name != "sound/addingpoint.wav") continue;
    const double at = double(e.ticks - startTicks) / headless::kTicksPerSecond;
    EXPECT_NEAR(at, 2.0 + 0.1 * step, kFrame) << "tick " << step;
    ++step;
  }
}

TEST_F(TallyTest, ATallyStepReachingTheThresholdGivesALife) {
  record().setDaySales(2);
  record().setEarnings(6980);
  flow().tally().beginDay(world(), record());
  runTally();
  EXPECT_EQ(record().lives(), 4);
  EXPECT_EQ(record().nextLifeAt(), 16000);
  std::vector<std::string> expected = {"sound/levelcomplete.wav", "sound/addingpoint.wav",
                                       "sound/extralife.wav", "sound/addingpoint.wav"};
  EXPECT_EQ(soundsPlayed(), expected);
}

TEST_F(TallyTest, BonusTallies) {
  struct Case {
    int caught, paid;
    bool perfect;
  } cases[] = {{50, 3000, true}, {49, 980, false}, {0, 0, false}};
  world().pictures.loadDayBackground(true);
  BITMAP* field = world().pictures.fieldBackground();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caught);
    shown_.clear();
    record().setEarnings(0);
    record().setNextLifeAt(7000);
    flow().tally().beginBonus(world(), record(), c.caught);
    EXPECT_NEAR(runTally(), 3.5 + 0.06 * c.caught, kFrame);
    EXPECT_EQ(record().earnings(), c.paid);
    std::vector<std::tuple<std::string, int, int, FontColour>> first = {
        {"Day  Complete!", 104, 112, Blue}};
    if (c.perfect) first.push_back({"Perfect  $2000", 104, 120, Blue});
    EXPECT_EQ(differencesFrom(shown_[0], field, first), 0);
    EXPECT_EQ(differencesFrom(frameAt(2.0 - kFrame), field, first), 0)
        << "the award stands until the count starts";
    if (c.caught > 0) {
      EXPECT_EQ(differencesFrom(shown_.back(), field,
                                {{"Day  Complete!", 104, 112, Blue},
                                 {"Bonus x 0", 120, 128, Yellow},
                                 {"Earnings $" + std::to_string(c.paid), 96, 136, White}}),
                0)
          << "the award is not shown again";
    }
  }
}

}  // namespace
