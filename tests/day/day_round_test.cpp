// The day round frame by frame: the opening, the heads-up display and the
// prompt by pixels, the third miss, the lose sequence and the game over.
#include "day/day_round.h"
#include "app/game_flow.h"
#include "day/belt.h"
#include "day/game_globals.h"
#include "day/game_state.h"
#include "day/lanes.h"
#include "gfx/mouse.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screens/high_score_table.h"
#include "stage/clocks.h"
#include "stage/pictures.h"
#include "stage/present.h"
#include "tests/support/screen_checks.h"
#include "tests/support/world_fixture.h"

namespace {

class DayRoundTest : public DayFixture {
 protected:
  // The opening over, and the clock held still so the timer shows a value
  // the test chose.
  void playWithoutClock() {
    headless::setMouse(130, 200);  // Brisel stands; the cursor is out of the way
    runFrames(1);
    stopDayClock();
  }
};

TEST_F(DayRoundTest, TheOpeningShowsReadyAndTheDayForASecondAndAHalf) {
  std::vector<headless::Frame> shown;
  headless::onPresent([&](const headless::Frame& f) { shown.push_back(f); });
  double start = headless::nowSeconds();
  runFrames(1);
  ASSERT_EQ(shown.size(), 2u) << "the opening's own frame, then the first frame of play";
  EXPECT_FALSE(shown[0].vsynced) << "the opening is shown at once";
  EXPECT_NEAR(shown[1].seconds() - start, 1.5, 0.001);
  EXPECT_FALSE(day_intro_pending);
  EXPECT_TRUE(headless::timerInstalled(day_timer_callback));
  EXPECT_EQ(game_state->brisel().x(), 120);
  EXPECT_EQ(game_state->brisel().y(), 160);
}

TEST_F(DayRoundTest, DayLabelsAreEightCharactersLong) {
  struct Case {
    int day;
    const char* label;
  } cases[] = {
      {1, "Day    1"}, {9, "Day    9"}, {10, "Day   10"}, {100, "Day  100"}, {1000, "Day 1000"}};
  for (const Case& c : cases) EXPECT_EQ(dayLabel(c.day), c.label);
}

TEST_F(DayRoundTest, TheOpeningIsDrawnWhereThePlayerLooks) {
  struct Case {
    int day;
    const char* label;
  } cases[] = {{1, "Day    1"}, {10, "Day   10"}, {100, "Day  100"}, {1000, "Day 1000"}};
  for (const Case& c : cases) {
    std::vector<headless::Frame> shown;
    headless::onPresent([&](const headless::Frame& f) {
      if (shown.empty()) shown.push_back(f);
    });
    day_intro_pending = true;
    day_number = c.day;
    game_state->setEarnings(1234);
    runFrames(1);
    ASSERT_EQ(shown.size(), 1u);
    // The font's own drawing of each text, and two spare lives.
    BITMAP* expected = create_bitmap(320, 240);
    clear_bitmap(expected);
    bitmap_font->drawText(expected, "Ready!", 136, 112, Yellow);
    bitmap_font->drawText(expected, c.label, 128, 120, Red);
    bitmap_font->drawText(expected, "EARNINGS", 0, 0, Yellow);
    bitmap_font->drawText(expected, "$1234", 0, 8, White);
    draw_sprite(expected, life_sprite, 72, 0);
    draw_sprite(expected, life_sprite, 80, 0);
    EXPECT_EQ(differences(pixelsOf(shown[0]), expected), 0) << "day " << c.day;
    destroy_bitmap(expected);
  }
}

TEST_F(DayRoundTest, TheDisplayShowsLivesMissesAndTheTimer) {
  playWithoutClock();
  struct Case {
    int lives, misses, timer, timerX;
  } cases[] = {{3, 0, 6000, 288}, {8, 2, 999, 296}, {1, 1, 99, 304}, {6, 0, 0, 312}};
  for (const Case& c : cases) {
    game_state->setLives(c.lives);
    game_state->setMisses(c.misses);
    day_timer = c.timer;
    customers_enabled = false;
    runFrames(1);
    int icons = 0;
    for (int i = 0; i < 7; ++i) icons += showsImageAt(life_sprite, 72 + 8 * i, 0);
    EXPECT_EQ(icons, std::min(c.lives - 1, 5)) << c.lives << " lives";
    EXPECT_FALSE(showsImageAt(life_sprite, 72 + 8 * 5, 0));
    int missIcons = 0;
    for (int i = 0; i < 3; ++i) missIcons += showsImageAt(fail_sprite, 40 + 8 * i, 16);
    EXPECT_EQ(missIcons, c.misses);
    EXPECT_TRUE(shows(std::to_string(c.timer), c.timerX, 8, White)) << c.timer;
    EXPECT_TRUE(shows("TIMER", 280, 0, Blue));
    EXPECT_TRUE(shows("MISS", 0, 16, Red));
    EXPECT_TRUE(shows("EARNINGS", 0, 0, Yellow));
  }
}

TEST_F(DayRoundTest, ThePromptFollowsWhatBriselDoes) {
  playWithoutClock();
  EXPECT_TRUE(shows("Pick a Toy", 120, 104, White));
  game_state->brisel().setHeldToy(std::make_unique<Toy>());
  runFrames(1);
  EXPECT_TRUE(shows("Pick a Customer", 100, 104, White));
  game_mouse->setSwingMode(true);
  runFrames(1);
  EXPECT_TRUE(shows("Throw with the mouse!!", 72, 104, White));
}

TEST_F(DayRoundTest, TheThirdMissStartsTheLoseSequenceInTheSameFrame) {
  playWithoutClock();
  startDayClock();
  customers_enabled = false;
  clearLanes();
  game_state->setMisses(2);
  auto leaving = std::make_unique<Customer>();
  while (leaving->isAnnoyingKid()) leaving = std::make_unique<Customer>();
  leaving->setLane(0);
  leaving->setPatience(1);
  leaving->setVisible(true);
  lanes[0] = std::move(leaving);
  auto waiting = std::make_unique<Customer>();
  waiting->setLane(2);
  waiting->setPatience(800);
  waiting->setVisible(true);
  lanes[2] = std::move(waiting);
  runFrames(1);
  EXPECT_EQ(game_state->misses(), 0);
  EXPECT_EQ(lanes[2], nullptr) << "every lane empties";
  EXPECT_EQ(game_state->brisel().loseTimer(), 0);
  EXPECT_FALSE(customers_enabled);
  EXPECT_FALSE(headless::timerInstalled(day_timer_callback)) << "the day's clock stands still";

  int clock = day_timer;
  runFrames(150);
  EXPECT_EQ(day_timer, clock);
  EXPECT_EQ(game_state->lives(), 2);
  EXPECT_FALSE(day_intro_pending) << "the next frame ran the opening again";
  EXPECT_TRUE(headless::timerInstalled(day_timer_callback));
  EXPECT_EQ(day_number, 1);
}

TEST_F(DayRoundTest, GameOverAfterTheLastLife) {
  loadHighScores(high_scores, "no such file");  // five entries of $5000
  runFrames(1);
  game_state->setLives(1);
  game_state->setEarnings(5001);
  game_state->brisel().startLoseSequence();
  runFrames(150);
  EXPECT_TRUE(day_intro_pending);
  std::vector<headless::Frame> shown;
  headless::onPresent([&](const headless::Frame& f) { shown.push_back(f); });
  double start = headless::nowSeconds();
  DayRound round;
  EXPECT_EQ(round.runDayFrame(), DayResult::GameOver);
  EXPECT_NEAR(headless::nowSeconds() - start, 7.0, 0.01);
  ASSERT_EQ(shown.size(), 1u) << "nothing else is drawn in that frame";
  EXPECT_TRUE(day_intro_pending);
  EXPECT_FALSE(customers_enabled);

  BITMAP* expected = create_bitmap(320, 240);
  clear_bitmap(expected);
  bitmap_font->drawText(expected, "EARNINGS", 0, 0, Yellow);
  bitmap_font->drawText(expected, "$5001", 0, 8, White);
  bitmap_font->drawText(expected, "Game  Over", 120, 112, Yellow);
  EXPECT_EQ(differences(pixelsOf(shown[0]), expected), 0);
  destroy_bitmap(expected);
}

TEST_F(DayRoundTest, EachFrameReportsHowTheDayStands) {
  DayRound round;
  headless::setMouse(130, 200);
  EXPECT_EQ(round.runDayFrame(), DayResult::Playing) << "the opening and a frame of play";
  EXPECT_EQ(round.runDayFrame(), DayResult::Playing);

  // Once the clock has run out, a frame reports it and does nothing else.
  time_up = true;
  headless::setMouse(300, 200);
  int x = brisel().x();
  size_t sounds = headless::soundEvents().size();
  clear_bitmap(back_buffer);
  EXPECT_EQ(round.runDayFrame(), DayResult::DayOver);
  EXPECT_EQ(brisel().x(), x) << "Brisel does not move";
  EXPECT_EQ(headless::soundEvents().size(), sounds);
  EXPECT_EQ(getpixel(back_buffer, 160, 120), 0) << "nothing is drawn";
}

TEST_F(DayRoundTest, EarningsEqualToTheLowestScoreMakeNoHighScore) {
  loadHighScores(high_scores, "no such file");
  runFrames(1);
  game_state->setLives(0);
  game_state->setEarnings(5000);
  day_intro_pending = true;
  runFrames(1);
  EXPECT_FALSE(in_game);
  EXPECT_FALSE(new_high_score);
}

TEST_F(DayRoundTest, TheCursorHidesDuringAThrowGesture) {
  playWithoutClock();
  customers_enabled = false;
  headless::setMouse(200, 30);
  runFrames(1);
  EXPECT_TRUE(showsImageAt(cursor_sprite, 196, 26));
  game_mouse->setSwingMode(true);
  headless::setMouse(200, 30);
  runFrames(1);
  EXPECT_FALSE(showsImageAt(cursor_sprite, 196, 26));
}

}  // namespace
