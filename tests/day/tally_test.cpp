// The tallies that close a day and a bonus round, on the virtual clock.
#include "day/tally.h"

#include <tuple>

#include "day/game_globals.h"
#include "day/game_state.h"
#include "gfx/images.h"
#include "platform/headless.h"
#include "stage/pictures.h"
#include "tests/support/screen_checks.h"
#include "tests/support/world_fixture.h"

namespace {

class TallyTest : public DayFixture {
 protected:
  void SetUp() override {
    DayFixture::SetUp();
    headless::onPresent([this](const headless::Frame& f) { shown_.push_back(f); });
  }
  // Pixels in which a tally frame differs from the one a test expects,
  // drawn with the game's own font.
  int differencesFrom(const headless::Frame& frame, BITMAP* background,
                      std::vector<std::tuple<std::string, int, int, FontColour>> texts) {
    Picture expected;
    blit(background, expected.bitmap, 0, 0, 0, 0, 320, 240);
    for (const auto& [text, x, y, colour] : texts)
      bitmap_font->drawText(expected.bitmap, text, x, y, colour);
    return differences(pixelsOf(frame), expected.bitmap);
  }
  std::vector<headless::Frame> shown_;
};

TEST_F(TallyTest, ADayWithoutSalesShowsOnlyDayCompleteForThreeAndAHalfSeconds) {
  double start = headless::nowSeconds();
  runDayTally();
  EXPECT_NEAR(headless::nowSeconds() - start, 3.5, 0.001);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].vsynced);
  EXPECT_EQ(differencesFrom(shown_[0], shop_background, {{"Day  Complete!", 104, 112, Blue}}), 0);
  EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound/levelcomplete.wav"});
}

TEST_F(TallyTest, EachSaleIsCountedIntoTwentyDollars) {
  day_sales = 3;
  game_state->setEarnings(500);
  double start = headless::nowSeconds();
  int64_t startTicks = headless::nowTicks();
  runDayTally();
  EXPECT_NEAR(headless::nowSeconds() - start, 3.5 + 0.3, 0.001);
  EXPECT_EQ(game_state->earnings(), 560);
  EXPECT_EQ(day_sales, 0);
  ASSERT_EQ(shown_.size(), 4u);
  for (int step = 1; step <= 3; ++step) {
    const auto& frame = shown_[step];
    EXPECT_EQ(differencesFrom(frame, shop_background,
                              {{"Day  Complete!", 104, 112, Blue},
                               {"Sales x " + std::to_string(3 - step), 120, 128, Yellow},
                               {"Earnings $" + std::to_string(500 + 20 * step), 96, 136, White}}),
              0)
        << "step " << step;
    // Each step's tick sounds 100 ms before its numbers show.
    EXPECT_NEAR(frame.seconds() - start, 2.0 + 0.1 * step, 0.001);
  }
  std::vector<std::string> expected = {"sound/levelcomplete.wav", "sound/addingpoint.wav",
                                       "sound/addingpoint.wav", "sound/addingpoint.wav"};
  EXPECT_EQ(soundsPlayed(startTicks), expected);
}

TEST_F(TallyTest, ATallyStepReachingTheThresholdGivesALife) {
  day_sales = 2;
  game_state->setEarnings(6980);
  runDayTally();
  EXPECT_EQ(game_state->lives(), 4);
  EXPECT_EQ(game_state->nextLifeAt(), 16000);
  std::vector<std::string> expected = {"sound/levelcomplete.wav", "sound/addingpoint.wav",
                                       "sound/extralife.wav", "sound/addingpoint.wav"};
  EXPECT_EQ(soundsPlayed(), expected);
}

TEST_F(TallyTest, BonusTallies) {
  struct Case {
    int caught, paid;
    bool perfect;
  } cases[] = {{50, 3000, true}, {49, 980, false}, {0, 0, false}};
  loadDayBackground(true);
  for (const Case& c : cases) {
    shown_.clear();
    game_state->setEarnings(0);
    game_state->setNextLifeAt(7000);
    bonus_caught = c.caught;
    double start = headless::nowSeconds();
    runBonusTally();
    EXPECT_EQ(game_state->earnings(), c.paid) << c.caught;
    EXPECT_NEAR(headless::nowSeconds() - start, 3.5 + 0.06 * c.caught, 0.001);
    ASSERT_EQ(shown_.size(), size_t(1 + c.caught));
    std::vector<std::tuple<std::string, int, int, FontColour>> first = {
        {"Day  Complete!", 104, 112, Blue}};
    if (c.perfect) first.push_back({"Perfect  $2000", 104, 120, Blue});
    EXPECT_EQ(differencesFrom(shown_[0], field_background, first), 0) << c.caught;
    if (c.caught > 0) {
      EXPECT_EQ(differencesFrom(shown_.back(), field_background,
                                {{"Day  Complete!", 104, 112, Blue},
                                 {"Bonus x 0", 120, 128, Yellow},
                                 {"Earnings $" + std::to_string(c.paid), 96, 136, White}}),
                0)
          << "the award is not shown again";
    }
  }
}

}  // namespace
