// Alt+Enter and F11 in the middle of a day, between a full screen at 4x and
// a window at 2x: the throw in flight lands, the day's clock and its tune go
// on, the pointer stays on its logical pixel, and the choice is kept.
#include <fstream>
#include <iterator>

#include "day/brisel.h"
#include "day/game_state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "stage/clocks.h"
#include "tests/support/game_fixture.h"
#include "tests/support/players.h"

namespace {

using Mode = GameFlow::Mode;
using platform::DisplayMode;

class DisplaySwitchTest : public DayFixture {
 protected:
  void SetUp() override {
    DayFixture::SetUp();
    headless::setDesktop({1920, 1080, 1920, 1040});
    settingsFile_ = makeTempDir() + "/gizzwick.conf";
    game().keepDisplaySettings(settingsFile_, "", {DisplayMode::FullScreen, 2});
  }
  // One pass with the simple player's hand on the pointer.
  void playFrame() {
    int x = 0, y = 0, buttons = 0;
    simplePlayerInput(flow(), world().mouse, frame(), x, y, buttons);
    headless::setMouse(x, y);
    headless::setMouseButtons(buttons);
    runFrames(1);
  }
  std::string settingsText() const {
    std::ifstream in(settingsFile_);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::string settingsFile_;
};

TEST_F(DisplaySwitchTest, AThrowInFlightLandsAndTheDayGoesOn) {
  runThroughOpening();
  ASSERT_EQ(platform::displayLayout(), layoutIn(1920, 1080));
  // Play until a toy is on its way, a few steps out.
  while (brisel().throwStep() < 3) {
    playFrame();
    ASSERT_LT(frame(), 3000) << "the player never threw";
  }
  const int sales = record().daySales();
  const int timeLeft = world().dayClock.timeLeft();
  const int step = brisel().throwStep();
  const int switchedAt = frame();

  headless::pressDisplaySwitch();
  runFrames(1);  // the pointer held still
  EXPECT_EQ(platform::displayMode(), DisplayMode::Window);
  EXPECT_EQ(platform::displayLayout(), windowLayout(2));
  EXPECT_EQ(headless::frames().back().layout, windowLayout(2)) << "shown in the same pass";
  EXPECT_EQ(brisel().throwStep(), step + 1) << "the flight went on by one step";
  EXPECT_EQ(settingsText().find("display = window\nscale = 2\n") != std::string::npos, true)
      << settingsText();

  while (brisel().throwStep() >= 0) playFrame();
  EXPECT_EQ(record().daySales(), sales + 1) << "the toy reached its customer";
  for (int i = 0; i < 120; ++i) playFrame();
  // 100 hundredths a second, as many as the frames since took.
  const int elapsed = timeLeft - world().dayClock.timeLeft();
  EXPECT_NEAR(elapsed, (frame() - switchedAt) * 100 / 60, 2);
  ASSERT_EQ(headless::streams().size(), 1u) << "the day's tune was not started again";
  EXPECT_EQ(headless::streams()[0].stopTicks, -1);
  EXPECT_EQ(headless::streams()[0].lateFeeds, 0);

  // And back, with the game still selling.
  headless::pressDisplaySwitch();
  runFrames(1);
  EXPECT_EQ(platform::displayLayout(), layoutIn(1920, 1080));
  EXPECT_NE(settingsText().find("display = fullscreen\nscale = 2\n"), std::string::npos);
  const int before = record().daySales();
  for (int i = 0; i < 600 && record().daySales() == before; ++i) playFrame();
  EXPECT_GT(record().daySales(), before) << "the player still sells at 4x";
}

TEST_F(DisplaySwitchTest, ThePointerKeepsItsLogicalPixelAndASwitchIsNoSwing) {
  runThroughOpening();
  mouseFrom(frame(), 250, 70);
  runFrames(2);
  ASSERT_EQ(headless::pointerPixelX(), windowX(layoutIn(1920, 1080), 250));
  world().mouse.setSwingMode(true);  // a throw being aimed: the pointer at the centre
  runFrames(1);
  const int x = platform::mouseX(), y = platform::mouseY();
  headless::pressDisplaySwitch();
  runFrames(1);
  EXPECT_EQ(platform::mouseX(), x);
  EXPECT_EQ(platform::mouseY(), y);
  EXPECT_EQ(headless::pointerPixelX(), windowX(windowLayout(2), x));
  // The pointer moved by hundreds of screen pixels, not by the player.
  EXPECT_FALSE(world().mouse.swungX());
  EXPECT_FALSE(world().mouse.swungY());
  EXPECT_EQ(brisel().throwStep(), -1);
}

TEST_F(DisplaySwitchTest, APauseStaysAPause) {
  runThroughOpening();
  runFrames(30);
  flow().pauseGame();
  runFrames(5);
  const int timeLeft = world().dayClock.timeLeft();
  headless::pressDisplaySwitch();
  runFrames(60);
  EXPECT_EQ(flow().mode(), Mode::Paused);
  EXPECT_EQ(world().dayClock.timeLeft(), timeLeft) << "the clock stays stopped";
  EXPECT_EQ(platform::displayMode(), DisplayMode::Window);
  EXPECT_EQ(headless::frames().back().layout, windowLayout(2)) << "the pause shows in the window";
  flow().resumeGame();
  runFrames(1);
  EXPECT_EQ(flow().mode(), Mode::Day);
}

}  // namespace
