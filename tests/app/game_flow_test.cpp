// The tallies that close a day and a bonus round, on the virtual clock, and
// the set-up of the next day.
#include "app/game_flow.h"

#include "app/images.h"
#include "app/shell.h"
#include "app/timers.h"
#include "day/game_globals.h"
#include "day/game_state.h"
#include "day/lanes.h"
#include "gfx/mouse.h"
#include "platform/headless.h"
#include "tests/support/day_fixture.h"

namespace {

class GameFlowTest : public DayFixture {
 protected:
  void SetUp() override {
    DayFixture::SetUp();
    headless::onPresent([this](const headless::Frame& f) { shown_.push_back(f); });
  }
  // The tally frame a test expects, drawn with the game's own font.
  int differencesFrom(const headless::Frame& frame, BITMAP* background,
                      std::vector<std::tuple<std::string, int, int, FontColour>> texts) {
    BITMAP* expected = create_bitmap(320, 240);
    blit(background, expected, 0, 0, 0, 0, 320, 240);
    for (const auto& [text, x, y, colour] : texts)
      bitmap_font->drawText(expected, text, x, y, colour);
    int differences = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x)
        differences += frame.logicalPixel(x, y) != getpixel(expected, x, y);
    destroy_bitmap(expected);
    return differences;
  }
  std::vector<headless::Frame> shown_;
};

TEST_F(GameFlowTest, ADayWithoutSalesShowsOnlyDayCompleteForThreeAndAHalfSeconds) {
  double start = headless::nowSeconds();
  runDayTally();
  EXPECT_NEAR(headless::nowSeconds() - start, 3.5, 0.001);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].vsynced);
  EXPECT_EQ(differencesFrom(shown_[0], shop_background, {{"Day  Complete!", 104, 112, Blue}}), 0);
  EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound/levelcomplete.wav"});
}

TEST_F(GameFlowTest, EachSaleIsCountedIntoTwentyDollars) {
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

TEST_F(GameFlowTest, ATallyStepReachingTheThresholdGivesALife) {
  day_sales = 2;
  game_state->setEarnings(6980);
  runDayTally();
  EXPECT_EQ(game_state->lives(), 4);
  EXPECT_EQ(game_state->nextLifeAt(), 16000);
  std::vector<std::string> expected = {"sound/levelcomplete.wav", "sound/addingpoint.wav",
                                       "sound/extralife.wav", "sound/addingpoint.wav"};
  EXPECT_EQ(soundsPlayed(), expected);
}

TEST_F(GameFlowTest, BonusTallies) {
  struct Case {
    int caught, paid;
    bool perfect;
  } cases[] = {{50, 3000, true}, {49, 980, false}, {0, 0, false}};
  field_background = loadImage("bg/field.bmp");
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

TEST_F(GameFlowTest, TheNextDaySwapsTheBackgroundAroundBonusDays) {
  day_number = 2;
  game_state->setMisses(2);
  game_state->setHeldToy(std::make_unique<Toy>());
  lanes[1] = std::make_unique<Customer>();
  game_mouse->setSwingMode(true);
  day_timer = -150;
  time_up = true;
  setUpNextDay(false);
  EXPECT_EQ(day_number, 3);
  EXPECT_TRUE(isBonusDay(day_number));
  EXPECT_EQ(shop_background, nullptr);
  EXPECT_NE(field_background, nullptr);
  EXPECT_TRUE(day_intro_pending);
  EXPECT_EQ(lanes[1], nullptr);
  EXPECT_EQ(day_timer, 6000);
  EXPECT_FALSE(time_up);
  EXPECT_EQ(game_state->misses(), 2) << "misses carry over a day in the shop";
  EXPECT_EQ(game_state->heldToy(), nullptr);
  EXPECT_FALSE(game_mouse->swingMode());
  EXPECT_EQ(headless::lastPositionedX(), 160);
  EXPECT_EQ(headless::lastPositionedY(), 120);

  setUpNextDay(true);
  EXPECT_EQ(day_number, 4);
  EXPECT_EQ(field_background, nullptr);
  EXPECT_NE(shop_background, nullptr);
  EXPECT_EQ(game_state->misses(), 0) << "a bonus round clears them";
}

}  // namespace
