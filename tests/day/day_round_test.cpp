// The day round frame by frame: the opening, the heads-up display and the
// prompt by pixels, the third miss, the lose sequence and the game over.
#include "day/day_round.h"

#include "platform/headless.h"
#include "platform/platform.h"
#include "scores/high_score_table.h"
#include "tests/support/game_fixture.h"
#include "tests/support/screen_checks.h"

namespace {

using Mode = GameFlow::Mode;

// Adds two helpers to the day fixture: one finishes the opening and stops the clock, the other
// draws the font's expected texts over black for pixel comparison.
class DayRoundTest : public DayFixture {
 protected:
  // The opening over, and the clock held still so the timer shows a value
  // the test chose.
  void playWithoutClock() {
    // With Brisel at 120, a pointer at x 130 lies in the range where she does not walk.
    headless::setMouse(130, 200);  // Brisel stands; the cursor is out of the way
    runThroughOpening();
    // Stopping the clock keeps the timer at whatever value a test sets with setTimeLeft.
    world().dayClock.stop();
  }
  // A picture of what the font draws for each text, over black.
  void drawExpected(BITMAP* expected,
                    std::initializer_list<std::tuple<const char*, int, int, FontColour>> texts) {
    clear_bitmap(expected);
    for (const auto& [text, x, y, colour] : texts)
      world().font.drawText(expected, text, x, y, colour);
  }
};

TEST_F(DayRoundTest, TheOpeningShowsReadyAndTheDayForASecondAndAHalf) {
  std::vector<headless::Frame> shown;
  headless::onPresent([&](const headless::Frame& f) { shown.push_back(f); });
  // One frame is enough to enter the opening, since the fixture's day starts with its intro
  // pending.
  runFrames(1);
  ASSERT_EQ(flow().mode(), Mode::Opening);
  ASSERT_TRUE(shows("Ready!", 136, 112, Yellow));
  const double start = shown.back().seconds();
  runWhile(Mode::Opening);
  // The opening lasts 90 identical frames, which at 60 a second is 1.5 seconds, and the 91st frame
  // is already a frame of play.
  ASSERT_EQ(shown.size(), 91u) << "90 frames of the opening, then the first frame of play";
  for (size_t i = 1; i < 90; ++i) ASSERT_EQ(shown[i].hash, shown[0].hash) << "frame " << i;
  EXPECT_TRUE(shows("TIMER", 280, 0, Blue)) << "the day's frame follows at once";
  EXPECT_NEAR(shown.back().seconds() - start, 1.5, 1.0 / 60);
  EXPECT_FALSE(record().dayIntroPending());
  EXPECT_TRUE(world().dayClock.running());
  EXPECT_EQ(brisel().x(), 120);
  EXPECT_EQ(brisel().y(), 160);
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
    record().setDayIntroPending(true);
    record().setDayNumber(c.day);
    record().setEarnings(1234);
    runFrames(1);
    ASSERT_EQ(flow().mode(), Mode::Opening);
    // The font's own drawing of each text, and two spare lives.
    Picture expected;
    drawExpected(expected.bitmap, {{"Ready!", 136, 112, Yellow},
                                   {c.label, 128, 120, Red},
                                   {"EARNINGS", 0, 0, Yellow},
                                   {"$1234", 0, 8, White}});
    // A default game has three lives, and only the two spares are drawn, 8 pixels apart from x 72.
    draw_sprite(expected.bitmap, world().pictures.life(), 72, 0);
    draw_sprite(expected.bitmap, world().pictures.life(), 80, 0);
    EXPECT_EQ(differences(pixelsOf(headless::frames().back()), expected.bitmap), 0)
        << "day " << c.day;
  }
}

TEST_F(DayRoundTest, TheDisplayShowsLivesMissesAndTheTimer) {
  playWithoutClock();
  BITMAP* life = world().pictures.life();
  BITMAP* fail = world().pictures.fail();
  struct Case {
    int lives, misses, timer, timerX;
  } cases[] = {{3, 0, 6000, 288}, {8, 2, 999, 296}, {1, 1, 99, 304}, {6, 0, 0, 312}};
  for (const Case& c : cases) {
    record().setLives(c.lives);
    record().setMisses(c.misses);
    world().dayClock.setTimeLeft(c.timer);
    // Customers are disabled so that no arrival or departure changes the misses between frames.
    flow().day().setCustomersEnabled(false);
    runFrames(1);
    int icons = 0;
    for (int i = 0; i < 7; ++i) icons += showsImageAt(life, 72 + 8 * i, 0);
    EXPECT_EQ(icons, std::min(c.lives - 1, 5)) << c.lives << " lives";
    // The sixth life slot, at x 112, stays empty even when there are more than six lives.
    EXPECT_FALSE(showsImageAt(life, 72 + 8 * 5, 0));
    int missIcons = 0;
    for (int i = 0; i < 3; ++i) missIcons += showsImageAt(fail, 40 + 8 * i, 16);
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
  brisel().setHeldToy(std::make_unique<Toy>());
  runFrames(1);
  EXPECT_TRUE(shows("Pick a Customer", 100, 104, White));
  world().mouse.setSwingMode(true);
  runFrames(1);
  EXPECT_TRUE(shows("Throw with the mouse!!", 72, 104, White));
}

TEST_F(DayRoundTest, TheThirdMissStartsTheLoseSequenceInTheSameFrame) {
  playWithoutClock();
  world().dayClock.start();
  flow().day().setCustomersEnabled(false);
  lanes().clear();
  record().setMisses(2);
  auto leaving = std::make_unique<Customer>();
  while (leaving->isAnnoyingKid()) leaving = std::make_unique<Customer>();
  leaving->setLane(0);
  // Patience 1 runs out in the next frame, which makes the third miss.
  leaving->setPatience(1);
  leaving->setVisible(true);
  lanes()[0] = std::move(leaving);
  auto waiting = std::make_unique<Customer>();
  waiting->setLane(2);
  waiting->setPatience(800);
  waiting->setVisible(true);
  lanes()[2] = std::move(waiting);
  runFrames(1);
  EXPECT_EQ(record().misses(), 0);
  EXPECT_EQ(lanes().customer(2), nullptr) << "every lane empties";
  EXPECT_EQ(brisel().loseTimer(), 0);
  EXPECT_FALSE(flow().day().customersEnabled());
  EXPECT_FALSE(world().dayClock.running()) << "the day's clock stands still";

  int clock = world().dayClock.timeLeft();
  // The lose sequence lasts 150 frames; when it ends, one life is gone (3 to 2) and the same day
  // restarts with its opening.
  runFrames(150);
  EXPECT_EQ(flow().mode(), Mode::Opening) << "the lose animation's end began the opening";
  EXPECT_EQ(world().dayClock.timeLeft(), clock);
  EXPECT_EQ(record().lives(), 2);
  runWhile(Mode::Opening);
  EXPECT_FALSE(record().dayIntroPending());
  EXPECT_TRUE(world().dayClock.running());
  EXPECT_EQ(world().dayClock.timeLeft(), clock) << "the clock goes on from where it stood";
  EXPECT_EQ(record().dayNumber(), 1);
}

TEST_F(DayRoundTest, GameOverAfterTheLastLife) {
  // With the file missing, the table falls back to five entries of $5000, so earnings of 5001 beat
  // the lowest.
  loadHighScores(table(), "no such file");  // five entries of $5000
  runThroughOpening();
  record().setLives(1);
  record().setEarnings(5001);
  brisel().startLoseSequence();
  std::vector<headless::Frame> shown;
  // The first 149 frames run without capture, so the 150th frame, the one that enters game over,
  // is the first one recorded.
  runFrames(149);
  headless::onPresent([&](const headless::Frame& f) { shown.push_back(f); });
  runFrames(1);
  ASSERT_EQ(flow().mode(), Mode::GameOver) << "the lose animation's end found no lives left";
  const double start = shown[0].seconds();
  runWhile(Mode::GameOver);
  // At 60 frames a second, 420 identical frames make the seven seconds.
  ASSERT_EQ(shown.size(), 420u) << "Game  Over stays for seven seconds";
  EXPECT_NEAR(shown.back().seconds() - start, 7.0, 2.0 / 60);
  for (const headless::Frame& f : shown) ASSERT_EQ(f.hash, shown[0].hash) << f.seconds();
  EXPECT_TRUE(record().dayIntroPending());
  EXPECT_FALSE(flow().day().customersEnabled());
  EXPECT_EQ(flow().mode(), Mode::NameEntry);
  EXPECT_EQ(world().music.gameOver().state(), MusicTrack::State::Unloaded);

  Picture expected;
  drawExpected(
      expected.bitmap,
      {{"EARNINGS", 0, 0, Yellow}, {"$5001", 0, 8, White}, {"Game  Over", 120, 112, Yellow}});
  // No lives are drawn on the game over picture, because the last life was lost when the sequence
  // ended.
  EXPECT_EQ(differences(pixelsOf(shown[0]), expected.bitmap), 0);
}

TEST_F(DayRoundTest, EachFrameReportsHowTheDayStands) {
  DayRound& round = flow().day();
  headless::setMouse(130, 200);
  EXPECT_EQ(round.runFrame(world(), record()), DayResult::Opening);
  while (!round.runOpeningFrame(world(), record())) headless::advance(17);
  EXPECT_EQ(round.runFrame(world(), record()), DayResult::Playing);

  // Once the clock has run out, a frame reports it and does nothing else.
  world().dayClock.setTimeUp(true);
  headless::setMouse(300, 200);
  int x = brisel().x();
  size_t sounds = headless::soundEvents().size();
  // The back buffer is cleared first, so a black centre pixel shows that the frame drew nothing.
  clear_bitmap(backBuffer());
  EXPECT_EQ(round.runFrame(world(), record()), DayResult::DayOver);
  EXPECT_EQ(brisel().x(), x) << "Brisel does not move";
  EXPECT_EQ(headless::soundEvents().size(), sounds);
  EXPECT_EQ(getpixel(backBuffer(), 160, 120), 0) << "nothing is drawn";
}

TEST_F(DayRoundTest, EarningsEqualToTheLowestScoreMakeNoHighScore) {
  loadHighScores(table(), "no such file");
  runThroughOpening();
  record().setLives(0);
  record().setEarnings(5000);
  // No lives left plus a pending intro sends the next frame straight to game over. Earnings equal
  // to the lowest entry of $5000 do not qualify for the table.
  record().setDayIntroPending(true);
  runFrames(1);
  runWhile(Mode::GameOver);
  EXPECT_FALSE(flow().inGame());
  EXPECT_FALSE(flow().nameEntryDue());
}

TEST_F(DayRoundTest, TheCursorHidesDuringAThrowGesture) {
  playWithoutClock();
  BITMAP* cursor = world().pictures.cursor();
  flow().day().setCustomersEnabled(false);
  headless::setMouse(200, 30);
  runFrames(1);
  // The cursor is drawn 4 pixels up and left of the pointer, so a pointer at (200, 30) puts it at
  // (196, 26). In swing mode it is not drawn.
  EXPECT_TRUE(showsImageAt(cursor, 196, 26));
  world().mouse.setSwingMode(true);
  headless::setMouse(200, 30);
  runFrames(1);
  EXPECT_FALSE(showsImageAt(cursor, 196, 26));
}

}  // namespace
