// The changes of mode: a game started from the title, the days set up one
// after another, a day closed by its tally, a game ended or left.
#include "app/game_flow.h"

#include <cstring>
#include <memory>
#include <string>

#include "day/brisel.h"
#include "day/game_globals.h"
#include "day/game_state.h"
#include "day/lanes.h"
#include "gfx/mouse.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screens/high_score_table.h"
#include "screens/title_sequence.h"
#include "stage/clocks.h"
#include "stage/pictures.h"
#include "stage/present.h"
#include "tests/support/screen_checks.h"
#include "tests/support/world_fixture.h"

namespace {

using GameFlowTest = WorldFixture;
using GameFlowDayTest = DayFixture;

// Everything a new game needs differs from how the last game left it, so
// that each effect of starting one shows.
void leaveALastGameBehind() {
  in_game = false;
  day_intro_pending = false;
  day_number = 9;
  day_timer = -350;
  time_up = true;
  day_sales = 7;
  game_state->setLives(0);
  game_state->setEarnings(23456);
  game_state->setNextLifeAt(25000);
  game_state->setMisses(2);
  game_state->brisel().setPosition(10, 20);
  game_state->brisel().startLoseSequence();
  game_state->brisel().setHeldToy(std::make_unique<Toy>());
  for (int lane : {1, 3}) {
    lanes[lane] = std::make_unique<Customer>();
    lanes[lane]->setLane(lane);
  }
  game_mouse->setSwingMode(true);
  platform::positionMouse(7, 9);
  headless::setMouse(30, 200);
}

TEST_F(GameFlowTest, AClickOnTheTitleStartsANewGame) {
  leaveALastGameBehind();
  titleClock = 1234;
  headless::setMouseButtons(1);
  runCurrentScreen();

  EXPECT_TRUE(in_game);
  EXPECT_TRUE(day_intro_pending);
  EXPECT_EQ(titleClock, 0) << "the next visit to the title starts from its first frame";
  EXPECT_EQ(day_number, 1);
  EXPECT_EQ(day_timer, 6000);
  EXPECT_FALSE(time_up);
  EXPECT_EQ(day_sales, 0);
  for (const auto& lane : lanes) EXPECT_EQ(lane, nullptr);
  EXPECT_EQ(logo, nullptr);
  EXPECT_EQ(title_background, nullptr);
  ASSERT_NE(shop_background, nullptr);
  EXPECT_EQ(shop_background->w, 320);
  EXPECT_EQ(field_background, nullptr);
  EXPECT_FALSE(game_mouse->swingMode());
  EXPECT_EQ(headless::lastPositionedX(), 160);
  EXPECT_EQ(headless::lastPositionedY(), 120);
  EXPECT_EQ(game_state->lives(), 3);
  EXPECT_EQ(game_state->earnings(), 0);
  EXPECT_EQ(game_state->nextLifeAt(), 7000);
  EXPECT_EQ(game_state->misses(), 0);
  const Brisel& brisel = game_state->brisel();
  EXPECT_EQ(brisel.x(), 120);
  EXPECT_EQ(brisel.y(), 160);
  EXPECT_EQ(brisel.loseTimer(), -1);
  EXPECT_EQ(brisel.throwStep(), -1);
  EXPECT_EQ(brisel.targetLane(), -1);
  EXPECT_EQ(brisel.heldToy(), nullptr);

  // The next pass runs the day's opening.
  headless::setMouseButtons(0);
  platform::installInt(frame_timer_callback, kFramePeriod);
  runCurrentScreen();
  EXPECT_FALSE(day_intro_pending);
  EXPECT_TRUE(headless::timerInstalled(day_timer_callback));
}

TEST_F(GameFlowDayTest, TheDayClockRunningOutClosesTheDayAndSetsUpTheNext) {
  runFrames(1);  // the opening
  day_sales = 2;
  game_state->setEarnings(100);
  time_up = true;
  double start = headless::nowSeconds();
  runCurrentScreen();
  EXPECT_NEAR(headless::nowSeconds() - start, 3.5 + 0.2, 0.001) << "the tally ran in this pass";
  EXPECT_EQ(game_state->earnings(), 140);
  EXPECT_EQ(day_number, 2);
  EXPECT_TRUE(day_intro_pending);
  EXPECT_FALSE(time_up);
  EXPECT_EQ(day_timer, 6000);
}

TEST_F(GameFlowDayTest, GameOverGoesBackToTheTitleWithTheNameEntryDueForAHighScore) {
  struct Case {
    int earnings;
    bool highScore;
  } cases[] = {{5001, true}, {5000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.earnings);
    loadHighScores(high_scores, "no such file");  // five entries of $5000
    in_game = true;
    new_high_score = false;
    titleClock = 99;
    loadDayBackground(false);
    releaseTitlePictures();
    game_state->setLives(0);
    game_state->setEarnings(c.earnings);
    day_intro_pending = true;
    time_up = false;
    runCurrentScreen();
    EXPECT_FALSE(in_game);
    EXPECT_EQ(new_high_score, c.highScore);
    EXPECT_EQ(titleClock, 0);
    EXPECT_NE(logo, nullptr);
    EXPECT_NE(title_background, nullptr);
    EXPECT_EQ(shop_background, nullptr);
  }
}

// One pass of the main loop without its keys: the current mode, the present
// and the wait for the next tick.
void pass() {
  runCurrentScreen();
  presentFrame();
  waitForFrameTick();
}

// Presses the left button at `seconds` on (x, y) and lets it go `held` later.
void clickAt(double seconds, int x, int y, double held = 0.1) {
  headless::at(seconds, [x, y] {
    headless::setMouse(x, y);
    headless::setMouseButtons(1);
  });
  headless::at(seconds + held, [] { headless::setMouseButtons(0); });
}

// "Game  Over" holds the pass for seven seconds and reads no input: a click
// made meanwhile was aimed at nothing, and the title that follows does not
// take it for a new game. The next press does.
TEST_F(GameFlowDayTest, AClickDuringGameOverStartsNoGame) {
  loadHighScores(high_scores, "no such file");  // five entries of $5000
  game_state->setLives(0);
  game_state->setEarnings(100);
  clickAt(3.0, 160, 120);
  runFrames(1);
  ASSERT_FALSE(in_game);
  ASSERT_FALSE(new_high_score);
  runFrames(60);
  EXPECT_FALSE(in_game) << "the click made during Game  Over started a game";
  EXPECT_EQ(titleClock, 60);
  headless::setMouseButtons(1);
  runFrames(1);
  EXPECT_TRUE(in_game);
}

// The game over sets the name entry due; the next pass runs it to its end,
// and the title then starts from its first frame, with the new name on its
// high-score page. The press on "END!" is still held as the title comes
// back, and starts no game.
TEST_F(GameFlowTest, AHighScoreIsNamedAndTheTitleComesBackWithIt) {
  platform::installInt(frame_timer_callback, kFramePeriod);
  loadHighScores(high_scores, "no such file");  // five entries of $5000
  in_game = true;
  game_state->setEarnings(6000);
  endGame();
  ASSERT_TRUE(new_high_score);
  titleClock = 0;
  clickAt(0.5, 135, 131);       // Z
  clickAt(1.0, 119, 123);       // E
  clickAt(1.5, 111, 123);       // D
  clickAt(2.0, 160, 155, 1.0);  // END!, held down for a second
  pass();
  EXPECT_NEAR(headless::nowSeconds(), 2.0, 3.0 / 60) << "the whole screen ran in the pass";
  EXPECT_FALSE(in_game);
  EXPECT_FALSE(new_high_score);
  EXPECT_EQ(shop_background, nullptr);
  EXPECT_EQ(high_scores.scores[0], 6000);
  EXPECT_EQ(std::string(high_scores.names, 6), "ZEDKES");
  EXPECT_EQ(high_scores.scores[4], 5000);

  for (int t = 1; t <= 1400; ++t) {
    runCurrentScreen();
    ASSERT_FALSE(in_game) << "title frame " << t;
    ASSERT_EQ(titleClock, t);
    if (t == 1400) {
      EXPECT_TRUE(showsText(pixelsOf(back_buffer), "$6000", 88, 56, Yellow));
      EXPECT_TRUE(showsText(pixelsOf(back_buffer), "ZED", 208, 56, Yellow));
    }
    presentFrame();
    waitForFrameTick();
  }
  headless::setMouseButtons(1);
  runCurrentScreen();
  EXPECT_TRUE(in_game) << "a new press starts a game";
}

// The name entry is due but the score makes no entry: no screen opens, and
// the title goes on.
TEST_F(GameFlowTest, AScoreThatBeatsNoEntryOpensNoScreen) {
  platform::installInt(frame_timer_callback, kFramePeriod);
  loadHighScores(high_scores, "no such file");
  const HighScoreTable before = high_scores;
  game_state->setEarnings(5000);
  new_high_score = true;
  runCurrentScreen();
  EXPECT_FALSE(new_high_score);
  EXPECT_EQ(headless::nowTicks(), 0);
  EXPECT_TRUE(headless::frames().empty());
  EXPECT_TRUE(headless::streams().empty());
  EXPECT_EQ(shop_background, nullptr);
  EXPECT_EQ(std::memcmp(&high_scores, &before, sizeof before), 0);
  pass();
  EXPECT_EQ(titleClock, 1);
}

TEST_F(GameFlowTest, ATapOnTheTitleStartsAGame) {
  // Pressed and let go between two frames.
  headless::setMouseButtons(1);
  headless::setMouseButtons(0);
  runCurrentScreen();
  EXPECT_TRUE(in_game);
}

// The day's time runs out in the very frame of the third miss: the tally
// comes with the lose animation just begun.
TEST_F(GameFlowDayTest, ADayEndingOnTheThirdMissStartsTheNextDayClean) {
  runFrames(1);  // the opening
  game_state->setMisses(2);
  customers_enabled = false;
  placeCustomer(0, 0, 1)->setVisible(true);
  runFrames(1);
  ASSERT_EQ(brisel().loseTimer(), 0);
  time_up = true;
  runFrames(1);  // the tally and the next day's set-up
  EXPECT_EQ(day_number, 2);
  EXPECT_EQ(game_state->lives(), 2) << "the life is lost";
  EXPECT_EQ(game_state->misses(), 0);
  EXPECT_EQ(brisel().loseTimer(), -1);
  runFrames(1);  // the opening of day 2
  EXPECT_FALSE(day_intro_pending);
  int openings = 0;
  for (int i = 0; i < 300; ++i) {
    runFrames(1);
    openings += day_intro_pending;
    ASSERT_EQ(brisel().loseTimer(), -1) << "frame " << i;
  }
  EXPECT_EQ(openings, 0) << "one opening only";
  EXPECT_EQ(game_state->lives(), 2);
}

TEST_F(GameFlowDayTest, APauseGivesBackTheClockAsItFoundIt) {
  struct Case {
    bool losing;
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.losing ? "during the lose animation" : "in play");
    runFrames(1);
    if (c.losing) {
      game_state->setMisses(3);
      runFrames(1);  // the third miss stops the clock
      ASSERT_FALSE(dayClockRunning());
    }
    bool runningBefore = dayClockRunning();
    // The press that pauses is taken; a second one, a frame later, resumes.
    headless::setKey(KEY_P, true);
    headless::at(headless::nowSeconds() + 0.05, [] { headless::setKey(KEY_P, false); });
    headless::at(headless::nowSeconds() + 0.1, [] { headless::setKey(KEY_P, true); });
    ASSERT_TRUE(platform::takeKeyPress(KEY_P));
    pauseGame();
    headless::setKey(KEY_P, false);
    EXPECT_EQ(dayClockRunning(), runningBefore);
    EXPECT_EQ(headless::timerInstalled(day_timer_callback), runningBefore);
    game_state->setMisses(0);
    game_state->setLives(3);
    brisel().endLoseSequence(*game_state);
    day_intro_pending = true;
  }
}

TEST_F(GameFlowDayTest, LeavingAGameStopsTheClockAndBringsBackTheTitle) {
  for (int day : {2, 3}) {
    SCOPED_TRACE(day);
    in_game = true;
    day_number = day;
    chooseDayBackground(day);
    releaseTitlePictures();
    startDayClock();
    leaveGame();
    EXPECT_FALSE(in_game);
    EXPECT_NE(logo, nullptr);
    EXPECT_NE(title_background, nullptr);
    EXPECT_EQ(shop_background, nullptr);
    EXPECT_EQ(field_background, nullptr);
    EXPECT_FALSE(headless::timerInstalled(day_timer_callback));
  }
}

TEST_F(GameFlowDayTest, TheNextDaySwapsTheBackgroundAroundBonusDays) {
  day_number = 2;
  game_state->setMisses(2);
  game_state->brisel().setHeldToy(std::make_unique<Toy>());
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
  EXPECT_EQ(game_state->brisel().heldToy(), nullptr);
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
