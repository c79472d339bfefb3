// The mouse's sampling cadence, swing-mode re-centring and swing thresholds.
#include "gfx/mouse.h"

#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/support/test_support.h"

namespace {

class MouseTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    platform::setMouseRange(0, 0, 319, 239);
  }
  // Set up as the game does at start-up.
  void initAsGame() {
    mouse_.init(320, 240);
    mouse_.setSwingThresholdX(125);
    mouse_.setSwingThresholdY(125);
    mouse_.setSwingMode(false);
  }
  Mouse mouse_;
};

TEST_F(MouseTest, InitSetsItsOwnDefaults) {
  mouse_.init(320, 240);
  EXPECT_TRUE(mouse_.swingMode());
  EXPECT_EQ(mouse_.swingThresholdX(), 150);
  EXPECT_EQ(mouse_.swingThresholdY(), 100);
  EXPECT_EQ(mouse_.samplePeriod(), 2);
  EXPECT_FALSE(mouse_.trackAlways());
  EXPECT_EQ(mouse_.offsetX(), 0);
  EXPECT_EQ(mouse_.offsetY(), 0);
}

TEST_F(MouseTest, SamplesOnEverySecondPoll) {
  initAsGame();
  headless::setMouse(200, 100);
  mouse_.poll();  // first poll after construction: no sample yet
  EXPECT_EQ(mouse_.offsetX(), 0);
  mouse_.poll();
  EXPECT_EQ(mouse_.offsetX(), 40);
  EXPECT_EQ(mouse_.offsetY(), -20);
  headless::setMouse(10, 239);
  mouse_.poll();  // between samples the offsets stand
  EXPECT_EQ(mouse_.offsetX(), 40);
  mouse_.poll();
  EXPECT_EQ(mouse_.offsetX(), -150);
  EXPECT_EQ(mouse_.offsetY(), 119);
}

TEST_F(MouseTest, TrackAlwaysRefreshesOnEveryPoll) {
  initAsGame();
  mouse_.setTrackAlways(true);
  headless::setMouse(170, 120);
  mouse_.poll();
  EXPECT_EQ(mouse_.offsetX(), 10);
}

TEST_F(MouseTest, SwingModeRecentresAtOnceAndAfterEverySample) {
  initAsGame();
  headless::setMouse(50, 50);
  mouse_.poll();
  mouse_.poll();
  EXPECT_EQ(platform::mouseX(), 50) << "no re-centring outside swing mode";

  mouse_.setSwingMode(true);
  EXPECT_EQ(platform::mouseX(), 160);
  EXPECT_EQ(platform::mouseY(), 120);

  headless::setMouse(300, 130);
  mouse_.poll();  // not a sample: the pointer stays where the player put it
  EXPECT_EQ(platform::mouseX(), 300);
  mouse_.poll();
  EXPECT_EQ(mouse_.offsetX(), 140);
  EXPECT_EQ(mouse_.offsetY(), 10);
  EXPECT_EQ(platform::mouseX(), 160);
  EXPECT_EQ(platform::mouseY(), 120);
}

TEST_F(MouseTest, SwingThresholdsCountFromTheirValueUp) {
  initAsGame();
  struct Case {
    int x, y;
    bool swungX, swungY;
  } cases[] = {
      {285, 120, true, false},  // +125: exactly the threshold
      {284, 120, false, false}, {35, 120, true, false}, {36, 120, false, false},
      {0, 120, true, false},    {319, 0, true, false},  // -120 is the most y can travel
      {160, 239, false, false},
  };
  for (const Case& c : cases) {
    headless::setMouse(c.x, c.y);
    mouse_.poll();
    mouse_.poll();
    EXPECT_EQ(mouse_.swungX(), c.swungX) << c.x << "," << c.y;
    EXPECT_EQ(mouse_.swungY(), c.swungY) << c.x << "," << c.y;
  }
  mouse_.setSwingThresholdY(100);
  headless::setMouse(160, 20);
  mouse_.poll();
  mouse_.poll();
  EXPECT_TRUE(mouse_.swungY());
}

TEST_F(MouseTest, ButtonsAreLevels) {
  initAsGame();
  headless::setMouseButtons(1);
  mouse_.poll();
  EXPECT_TRUE(mouse_.leftButton());
  EXPECT_FALSE(mouse_.rightButton());
  mouse_.poll();
  EXPECT_TRUE(mouse_.leftButton()) << "a held button reads as down at every poll";
  headless::setMouseButtons(2);
  mouse_.poll();
  EXPECT_FALSE(mouse_.leftButton());
  EXPECT_TRUE(mouse_.rightButton());
}

// A touchpad's tap is down and up again within a few milliseconds, between
// two polls: the next poll sees it as a press, and only that poll.
TEST_F(MouseTest, ATapBetweenTwoPollsIsSeenByTheNextPollOnly) {
  initAsGame();
  mouse_.poll();
  headless::setMouseButtons(1);
  headless::setMouseButtons(0);
  mouse_.poll();
  EXPECT_TRUE(mouse_.leftPressed());
  EXPECT_TRUE(mouse_.leftButton());
  mouse_.poll();
  EXPECT_FALSE(mouse_.leftPressed());
  EXPECT_FALSE(mouse_.leftButton());
  // Held, a press is seen once; the level stays.
  headless::setMouseButtons(1);
  mouse_.pollPointer();
  mouse_.pollPointer();
  EXPECT_FALSE(mouse_.leftPressed());
  EXPECT_TRUE(mouse_.leftButton());
}

// In swing mode a sample's offsets are the moves made since the sample
// before, every one of them, not where the pointer happens to stand.
TEST_F(MouseTest, ASwingIsEveryMoveSinceTheLastSample) {
  initAsGame();
  headless::setMouse(60, 200);
  mouse_.setSwingMode(true);
  for (int step = 0; step < 30; ++step) headless::setMouse(160 + 5 * (step + 1), 120);
  mouse_.poll();
  mouse_.poll();
  EXPECT_EQ(mouse_.offsetX(), 150) << "thirty moves of five";
  EXPECT_EQ(mouse_.offsetY(), 0) << "the way to the centre is no part of it";
  EXPECT_TRUE(mouse_.swungX());
  EXPECT_EQ(mouse_.x(), 160) << "and back to the centre";
  // Out and back within one sample is no swing.
  headless::setMouse(300, 120);
  mouse_.poll();
  headless::setMouse(160, 120);
  mouse_.poll();
  EXPECT_EQ(mouse_.offsetX(), 0);
}

// A flick throws by how far the hand went within two frames, wherever it
// falls against the game's samples; a slower movement never throws. Each
// flick is the hand's travel in x in each frame, tried starting on either
// frame of the sampling cadence.
TEST_F(MouseTest, AFlickSwingsAtEveryPhaseAndASlowMovementNever) {
  struct Flick {
    const char* what;
    std::vector<int> perFrame;
    bool swings;
  } flicks[] = {
      {"130 in one frame", {130}, true},
      {"63 and 63", {63, 63}, true},
      {"60 and 65: the threshold exactly", {60, 65}, true},
      {"62 and 62: one short", {62, 62}, false},
      {"a flick's speed rising and falling", {20, 50, 80, 50, 20}, true},
      {"to the left", {-70, -70}, true},
      {"62 a frame for five frames", {62, 62, 62, 62, 62}, false},
      {"30 a frame for eight frames", {30, 30, 30, 30, 30, 30, 30, 30}, false},
      {"out and back in a frame each", {100, -100}, false},
  };
  for (const Flick& flick : flicks)
    for (int phase = 0; phase < 2; ++phase) {
      Mouse mouse;
      mouse.init(320, 240);
      mouse.setSwingThresholdX(125);
      mouse.setSwingThresholdY(125);
      mouse.setSwingMode(true);
      for (int i = 0; i < phase; ++i) mouse.poll();
      bool swung = false;
      for (int dx : flick.perFrame) {
        headless::setMouse(platform::mouseX() + dx, platform::mouseY());
        mouse.poll();
        swung = swung || mouse.swungX();
      }
      for (int i = 0; i < 3; ++i) {
        mouse.poll();
        swung = swung || mouse.swungX();
      }
      EXPECT_EQ(swung, flick.swings) << flick.what << ", starting on poll " << phase;
      mouse.uninstall();
    }
}

// The game sees the pointer and the buttons as the frame's poll found them,
// and where the game itself has put the pointer since.
TEST_F(MouseTest, TheGameReadsThePollsSample) {
  initAsGame();
  headless::setMouse(70, 80);
  headless::setMouseButtons(1);
  mouse_.pollPointer();
  headless::setMouse(90, 100);
  headless::setMouseButtons(0);
  EXPECT_EQ(mouse_.x(), 70);
  EXPECT_EQ(mouse_.y(), 80);
  EXPECT_TRUE(mouse_.leftButton()) << "a move or a release after the poll waits for the next";
  mouse_.poll();
  EXPECT_EQ(mouse_.x(), 90);
  EXPECT_FALSE(mouse_.leftButton());

  mouse_.placePointer(400, 12);
  EXPECT_EQ(mouse_.x(), 319) << "placed, and kept inside the picture";
  EXPECT_EQ(mouse_.y(), 12);
  mouse_.setSwingMode(true);
  EXPECT_EQ(mouse_.x(), 160);
  EXPECT_EQ(mouse_.y(), 120);
}

// The title polls without a throw to detect; its polls must not move the
// cadence of the samples that a day's throw is measured by.
TEST_F(MouseTest, APollOfThePointerAloneTakesNoSample) {
  initAsGame();
  headless::setMouse(200, 100);
  for (int i = 0; i < 3; ++i) mouse_.pollPointer();
  EXPECT_EQ(mouse_.offsetX(), 0);
  mouse_.poll();
  EXPECT_EQ(mouse_.offsetX(), 0) << "still the first poll of the cadence";
  mouse_.poll();
  EXPECT_EQ(mouse_.offsetX(), 40);
}

TEST_F(MouseTest, TheCursorsHotSpotSitsOnThePointer) {
  BITMAP* cursor = create_bitmap(16, 16);
  clear_to_color(cursor, bitmap_mask_color(cursor));
  putpixel(cursor, 4, 4, rgb16(255, 255, 255));
  putpixel(cursor, 0, 0, rgb16(255, 0, 0));
  BITMAP* target = create_bitmap(320, 240);
  clear_bitmap(target);
  initAsGame();
  headless::setMouse(100, 50);
  mouse_.pollPointer();
  drawCursor(target, cursor, mouse_);
  EXPECT_EQ(getpixel(target, 100, 50), rgb16(255, 255, 255));
  EXPECT_EQ(getpixel(target, 96, 46), rgb16(255, 0, 0));
  EXPECT_EQ(getpixel(target, 97, 46), 0) << "the mask colour stays transparent";
  destroy_bitmap(cursor);
  destroy_bitmap(target);
}

}  // namespace
