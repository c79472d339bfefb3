// The changes of mode: a game started from the title, the days set up one
// after another, a day closed by its tally, a game ended or left, and the
// timed modes, each a frame at a time until its end.
#include "app/game_flow.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "platform/headless.h"
#include "platform/platform.h"
#include "scores/high_score_table.h"
#include "tests/support/game_fixture.h"
#include "tests/support/screen_checks.h"

namespace {

using Mode = GameFlow::Mode;

class GameFlowTest : public GameFixture {
 protected:
  // One pass of the main loop: the keys, the current mode, the present and
  // the wait for the next tick.
  void pass() { game().runPass(); }
};

class GameFlowDayTest : public DayFixture {
 public:
  using DayFixture::flow;
  using DayFixture::record;
  using DayFixture::shows;
  using DayFixture::world;
};

// Everything a new game needs differs from how the last game left it, so
// that each effect of starting one shows.
void leaveALastGameBehind(World& world, GameFlow& flow) {
  GameState& record = flow.record();
  record.setDayIntroPending(false);
  record.setDayNumber(9);
  record.setDaySales(7);
  world.dayClock.setTimeLeft(-350);
  world.dayClock.setTimeUp(true);
  record.setLives(0);
  record.setEarnings(23456);
  record.setNextLifeAt(25000);
  record.setMisses(2);
  record.brisel().setPosition(10, 20);
  record.brisel().startLoseSequence();
  record.brisel().setHeldToy(std::make_unique<Toy>());
  for (int lane : {1, 3}) {
    flow.day().lanes()[lane] = std::make_unique<Customer>();
    flow.day().lanes()[lane]->setLane(lane);
  }
  world.mouse.setSwingMode(true);
  platform::positionMouse(7, 9);
  headless::setMouse(30, 200);
}

TEST_F(GameFlowTest, AClickOnTheTitleStartsANewGame) {
  leaveALastGameBehind(world(), flow());
  flow().title().setClock(1234);
  headless::setMouseButtons(1);
  flow().runFrame();

  EXPECT_TRUE(flow().inGame());
  EXPECT_EQ(flow().mode(), Mode::Day);
  EXPECT_TRUE(record().dayIntroPending());
  EXPECT_EQ(flow().title().clock(), 0) << "the next visit to the title starts from its first frame";
  EXPECT_EQ(record().dayNumber(), 1);
  EXPECT_EQ(world().dayClock.timeLeft(), 6000);
  EXPECT_FALSE(world().dayClock.timeUp());
  EXPECT_EQ(record().daySales(), 0);
  for (int lane = 0; lane < Lanes::kCount; ++lane) EXPECT_EQ(lanes().customer(lane), nullptr);
  const Pictures& pictures = world().pictures;
  EXPECT_EQ(pictures.logo(), nullptr);
  EXPECT_EQ(pictures.titleBackground(), nullptr);
  ASSERT_NE(pictures.shopBackground(), nullptr);
  EXPECT_EQ(pictures.shopBackground()->w, 320);
  EXPECT_EQ(pictures.fieldBackground(), nullptr);
  EXPECT_FALSE(world().mouse.swingMode());
  EXPECT_EQ(headless::lastPositionedX(), 160);
  EXPECT_EQ(headless::lastPositionedY(), 120);
  EXPECT_EQ(record().lives(), 3);
  EXPECT_EQ(record().earnings(), 0);
  EXPECT_EQ(record().nextLifeAt(), 7000);
  EXPECT_EQ(record().misses(), 0);
  EXPECT_EQ(brisel().x(), 120);
  EXPECT_EQ(brisel().y(), 160);
  EXPECT_EQ(brisel().loseTimer(), -1);
  EXPECT_EQ(brisel().throwStep(), -1);
  EXPECT_EQ(brisel().targetLane(), -1);
  EXPECT_EQ(brisel().heldToy(), nullptr);

  // The next pass begins the day's opening; the day's clock starts as it
  // ends.
  headless::setMouseButtons(0);
  world().frameClock.start();
  pass();
  EXPECT_EQ(flow().mode(), Mode::Opening);
  EXPECT_TRUE(record().dayIntroPending());
  while (flow().mode() == Mode::Opening) pass();
  EXPECT_FALSE(record().dayIntroPending());
  EXPECT_TRUE(world().dayClock.running());
}

TEST_F(GameFlowDayTest, TheDayClockRunningOutClosesTheDayAndSetsUpTheNext) {
  runWhile(Mode::Day);
  runWhile(Mode::Opening);
  record().setDaySales(2);
  record().setEarnings(100);
  world().dayClock.setTimeUp(true);
  runFrames(1);
  ASSERT_EQ(flow().mode(), Mode::DayTally);
  double start = headless::nowSeconds();
  runWhile(Mode::DayTally);
  EXPECT_NEAR(headless::nowSeconds() - start, 3.5 + 0.2, 1.0 / 60) << "the tally ran its time";
  EXPECT_EQ(record().earnings(), 140);
  EXPECT_EQ(record().dayNumber(), 2);
  EXPECT_EQ(flow().mode(), Mode::Day);
  EXPECT_TRUE(record().dayIntroPending());
  EXPECT_FALSE(world().dayClock.timeUp());
  EXPECT_GE(world().dayClock.timeLeft(), 6000 - 10) << "a full day set as the tally ended";
}

TEST_F(GameFlowDayTest, GameOverGoesBackToTheTitleWithTheNameEntryDueForAHighScore) {
  struct Case {
    int earnings;
    bool highScore;
  } cases[] = {{5001, true}, {5000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.earnings);
    loadHighScores(table(), "no such file");  // five entries of $5000
    flow().startGame();
    flow().title().setClock(99);
    record().setLives(0);
    record().setEarnings(c.earnings);
    runFrames(1);
    ASSERT_EQ(flow().mode(), Mode::GameOver);
    EXPECT_TRUE(flow().inGame());
    runWhile(Mode::GameOver);
    EXPECT_FALSE(flow().inGame());
    EXPECT_EQ(flow().nameEntryDue(), c.highScore);
    EXPECT_EQ(flow().mode(), c.highScore ? Mode::NameEntry : Mode::Title);
    EXPECT_EQ(flow().title().clock(), 0) << "the title starts afresh";
    EXPECT_NE(world().pictures.logo(), nullptr);
    EXPECT_NE(world().pictures.titleBackground(), nullptr);
    if (!c.highScore) {
      EXPECT_EQ(world().pictures.shopBackground(), nullptr);
    }
    if (c.highScore) runWhile(Mode::NameEntry, 1);
  }
}

// Presses the left button at `seconds` on (x, y) and lets it go `held` later.
void clickAt(double seconds, int x, int y, double held = 0.1) {
  headless::at(seconds, [x, y] {
    headless::setMouse(x, y);
    headless::setMouseButtons(1);
  });
  headless::at(seconds + held, [] { headless::setMouseButtons(0); });
}

// "Game  Over" reads no input for seven seconds: a click made meanwhile was
// aimed at nothing, and the title that follows does not take it for a new
// game. The next press does.
TEST_F(GameFlowDayTest, AClickDuringGameOverStartsNoGame) {
  loadHighScores(table(), "no such file");  // five entries of $5000
  record().setLives(0);
  record().setEarnings(100);
  clickAt(3.0, 160, 120);
  runWhile(Mode::Day);
  runWhile(Mode::GameOver);
  ASSERT_EQ(flow().mode(), Mode::Title);
  runFrames(60);
  EXPECT_FALSE(flow().inGame()) << "the click made during Game  Over started a game";
  EXPECT_EQ(flow().title().clock(), 60);
  headless::setMouseButtons(1);
  runFrames(1);
  EXPECT_TRUE(flow().inGame());
}

// A click in the frame of the Escape that leaves a game was aimed at the
// shop: the title does not take it for a new game. The next click does.
TEST_F(GameFlowDayTest, AClickInTheFrameOfTheEscapeThatLeavesStartsNoGame) {
  runThroughOpening();
  runFrames(30);
  headless::setMouseButtons(1);  // a tap, between two frames
  headless::setMouseButtons(0);
  headless::setKey(KEY_ESC, true);
  runFrames(1);
  headless::setKey(KEY_ESC, false);
  ASSERT_EQ(flow().mode(), Mode::Title);
  runFrames(60);
  EXPECT_FALSE(flow().inGame()) << "the click made with the Escape started a game";
  headless::setMouseButtons(1);
  runFrames(1);
  EXPECT_TRUE(flow().inGame());
}

// The game over makes the name entry due; it runs a frame a pass until
// "END!", and the title then starts from its first frame, with the new name
// on its high-score page. The press on "END!" is still held as the title
// comes back, and starts no game.
TEST_F(GameFlowTest, AHighScoreIsNamedAndTheTitleComesBackWithIt) {
  world().frameClock.start();
  loadHighScores(table(), "no such file");  // five entries of $5000
  flow().startGame();
  record().setEarnings(6000);
  flow().endGame();
  ASSERT_TRUE(flow().nameEntryDue());
  clickAt(0.5, 135, 131);       // Z
  clickAt(1.0, 119, 123);       // E
  clickAt(1.5, 111, 123);       // D
  clickAt(2.0, 160, 155, 1.0);  // END!, held down for a second
  int frames = 0;
  while (flow().nameEntryDue()) {
    pass();
    ++frames;
  }
  EXPECT_NEAR(headless::nowSeconds(), 2.0, 2.0 / 60) << "the screen ended at the click";
  EXPECT_NEAR(frames, 2.0 * 60, 2);
  EXPECT_FALSE(flow().inGame());
  EXPECT_EQ(world().pictures.shopBackground(), nullptr);
  EXPECT_EQ(world().music.highScore().state(), MusicTrack::State::Unloaded);
  EXPECT_EQ(table().scores[0], 6000);
  EXPECT_EQ(std::string(table().names, 6), "ZEDKES");
  EXPECT_EQ(table().scores[4], 5000);

  for (int t = 1; t <= 1400; ++t) {
    flow().runFrame();
    ASSERT_FALSE(flow().inGame()) << "title frame " << t;
    ASSERT_EQ(flow().title().clock(), t);
    if (t == 1400) {
      EXPECT_TRUE(showsTextIn(backBuffer(), "$6000", 88, 56, Yellow));
      EXPECT_TRUE(showsTextIn(backBuffer(), "ZED", 208, 56, Yellow));
    }
    world().canvas.present();
    world().frameClock.waitForTick();
  }
  headless::setMouseButtons(1);
  flow().runFrame();
  EXPECT_TRUE(flow().inGame()) << "a new press starts a game";
}

// The name entry is due but the score makes no entry: no screen opens, and
// the title goes on.
TEST_F(GameFlowTest, AScoreThatBeatsNoEntryOpensNoScreen) {
  world().frameClock.start();
  loadHighScores(table(), "no such file");
  flow().startGame();
  record().setEarnings(6000);
  flow().endGame();
  ASSERT_TRUE(flow().nameEntryDue());
  record().setEarnings(5000);
  const HighScoreTable before = table();
  const int64_t start = headless::nowTicks();
  flow().runFrame();
  EXPECT_FALSE(flow().nameEntryDue());
  EXPECT_EQ(headless::nowTicks(), start);
  EXPECT_TRUE(headless::streams().empty());
  EXPECT_EQ(world().pictures.shopBackground(), nullptr);
  EXPECT_EQ(std::memcmp(table().scores, before.scores, sizeof before.scores), 0);
  EXPECT_EQ(std::memcmp(table().names, before.names, sizeof before.names), 0);
  world().canvas.present();
  world().frameClock.waitForTick();
  pass();
  EXPECT_EQ(flow().title().clock(), 1);
}

TEST_F(GameFlowTest, ATapOnTheTitleStartsAGame) {
  // Pressed and let go between two frames.
  headless::setMouseButtons(1);
  headless::setMouseButtons(0);
  flow().runFrame();
  EXPECT_TRUE(flow().inGame());
}

// The day's time runs out in the very frame of the third miss: the tally
// comes with the lose animation just begun.
TEST_F(GameFlowDayTest, ADayEndingOnTheThirdMissStartsTheNextDayClean) {
  runWhile(Mode::Day);
  runWhile(Mode::Opening);
  record().setMisses(2);
  flow().day().setCustomersEnabled(false);
  placeCustomer(0, 0, 1)->setVisible(true);
  runFrames(1);
  ASSERT_EQ(brisel().loseTimer(), 0);
  world().dayClock.setTimeUp(true);
  runFrames(1);  // the tally begins
  ASSERT_EQ(flow().mode(), Mode::DayTally);
  EXPECT_EQ(record().lives(), 2) << "the life is lost";
  EXPECT_EQ(record().misses(), 0);
  EXPECT_EQ(brisel().loseTimer(), -1);
  runWhile(Mode::DayTally);
  EXPECT_EQ(record().dayNumber(), 2);
  runWhile(Mode::Day);
  runWhile(Mode::Opening);  // the opening of day 2
  EXPECT_FALSE(record().dayIntroPending());
  int openings = 0;
  for (int i = 0; i < 300; ++i) {
    runFrames(1);
    openings += flow().mode() != Mode::Day;
    ASSERT_EQ(brisel().loseTimer(), -1) << "frame " << i;
  }
  EXPECT_EQ(openings, 0) << "one opening only";
  EXPECT_EQ(record().lives(), 2);
}

TEST_F(GameFlowDayTest, APauseGivesBackTheClockAsItFoundIt) {
  struct Case {
    bool losing;
  } cases[] = {{false}, {true}};
  runWhile(Mode::Day);
  runWhile(Mode::Opening);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.losing ? "during the lose animation" : "in play");
    if (c.losing) {
      record().setMisses(3);
      runFrames(1);  // the third miss stops the clock
      ASSERT_FALSE(world().dayClock.running());
    }
    bool runningBefore = world().dayClock.running();
    flow().pauseGame();
    EXPECT_EQ(flow().mode(), Mode::Paused);
    EXPECT_FALSE(world().dayClock.running());
    runFrames(30);
    flow().resumeGame();
    EXPECT_EQ(flow().mode(), Mode::Day);
    EXPECT_EQ(world().dayClock.running(), runningBefore);
    EXPECT_EQ(headless::installedTimerCount(), runningBefore ? 2 : 1);
  }
}

TEST_F(GameFlowDayTest, LeavingAGameStopsTheClockAndBringsBackTheTitle) {
  for (int day : {2, 3}) {
    SCOPED_TRACE(day);
    flow().startGame();
    record().setDayNumber(day);
    world().pictures.loadDayBackground(isBonusDay(day));
    world().dayClock.start();
    flow().leaveGame();
    EXPECT_FALSE(flow().inGame());
    EXPECT_NE(world().pictures.logo(), nullptr);
    EXPECT_NE(world().pictures.titleBackground(), nullptr);
    EXPECT_EQ(world().pictures.shopBackground(), nullptr);
    EXPECT_EQ(world().pictures.fieldBackground(), nullptr);
    EXPECT_FALSE(world().dayClock.running());
  }
}

TEST_F(GameFlowDayTest, TheNextDaySwapsTheBackgroundAroundBonusDays) {
  record().setDayNumber(2);
  record().setMisses(2);
  brisel().setHeldToy(std::make_unique<Toy>());
  lanes()[1] = std::make_unique<Customer>();
  world().mouse.setSwingMode(true);
  world().dayClock.setTimeLeft(-150);
  world().dayClock.setTimeUp(true);
  flow().setUpNextDay(false);
  EXPECT_EQ(record().dayNumber(), 3);
  EXPECT_EQ(flow().mode(), Mode::BonusRound);
  EXPECT_EQ(world().pictures.shopBackground(), nullptr);
  EXPECT_NE(world().pictures.fieldBackground(), nullptr);
  EXPECT_TRUE(record().dayIntroPending());
  EXPECT_EQ(lanes().customer(1), nullptr);
  EXPECT_EQ(world().dayClock.timeLeft(), 6000);
  EXPECT_FALSE(world().dayClock.timeUp());
  EXPECT_EQ(record().misses(), 2) << "misses carry over a day in the shop";
  EXPECT_EQ(brisel().heldToy(), nullptr);
  EXPECT_FALSE(world().mouse.swingMode());
  EXPECT_EQ(headless::lastPositionedX(), 160);
  EXPECT_EQ(headless::lastPositionedY(), 120);

  flow().setUpNextDay(true);
  EXPECT_EQ(record().dayNumber(), 4);
  EXPECT_EQ(flow().mode(), Mode::Day);
  EXPECT_EQ(world().pictures.fieldBackground(), nullptr);
  EXPECT_NE(world().pictures.shopBackground(), nullptr);
  EXPECT_EQ(record().misses(), 0) << "a bonus round clears them";
}

// ---- The timed modes -------------------------------------------------------------

// Each timed mode shows its picture on every frame from the one that enters
// it until the next mode's first frame, for as long as it lasts (within a
// frame of its time; the timer's 60 Hz is a hair faster than a sixtieth of
// a second), and nothing in between waits or shows black.
TEST_F(GameFlowDayTest, EachTimedModeShowsItsPictureEveryFrameForItsTime) {
  loadHighScores(table(), "no such file");
  struct Case {
    const char* name;
    Mode mode;
    double seconds;
    // Leaves the game one pass before the mode begins.
    std::function<void(GameFlowDayTest&)> setUp;
    std::function<bool(GameFlowDayTest&)> looksRight;
    Mode next;
  } cases[] = {
      {"the day's opening", Mode::Opening, 1.5, [](GameFlowDayTest&) {},
       [](GameFlowDayTest& t) { return t.shows("Ready!", 136, 112, Yellow); }, Mode::Day},
      {"the bonus round's card", Mode::BonusCard, 1.5,
       [](GameFlowDayTest& t) {
         t.flow().setUpNextDay(false);
         t.flow().setUpNextDay(false);
       },
       [](GameFlowDayTest& t) { return t.shows("Bonus Round!", 112, 112, Yellow); },
       Mode::BonusRound},
      {"a day's tally of five sales", Mode::DayTally, 3.5 + 0.5,
       [](GameFlowDayTest& t) {
         t.record().setDayIntroPending(false);
         t.record().setDaySales(5);
         t.world().dayClock.setTimeUp(true);
       },
       [](GameFlowDayTest& t) { return t.shows("Day  Complete!", 104, 112, Blue); }, Mode::Opening},
      {"a perfect bonus round's tally", Mode::BonusTally, 3.5 + 0.06 * 50,
       [](GameFlowDayTest& t) {
         t.flow().setUpNextDay(false);
         t.flow().setUpNextDay(false);
         t.record().setDayIntroPending(false);
         t.flow().bonus().setReleased(BonusRound::kToys);
         t.flow().bonus().setCaught(BonusRound::kToys);
       },
       [](GameFlowDayTest& t) { return t.shows("Day  Complete!", 104, 112, Blue); }, Mode::Opening},
      {"Game  Over", Mode::GameOver, 7.0, [](GameFlowDayTest& t) { t.record().setLives(0); },
       [](GameFlowDayTest& t) { return t.shows("Game  Over", 120, 112, Yellow); }, Mode::Title},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    flow().startGame();
    c.setUp(*this);
    while (flow().mode() != c.mode) {
      runFrames(1);
      ASSERT_LT(frame(), 100000);
    }
    const double start = headless::frames().back().seconds();
    int frames = 0;
    while (c.looksRight(*this)) {
      ++frames;
      runFrames(1);
      ASSERT_LT(frames, 1000);
    }
    const double end = headless::frames().back().seconds();
    EXPECT_EQ(flow().mode(), c.next);
    EXPECT_NEAR(end - start, c.seconds, 1.0 / 60 + 0.0005);
    EXPECT_NEAR(frames, c.seconds * 60, 1.0);
    flow().leaveGame();
  }
}

}  // namespace
