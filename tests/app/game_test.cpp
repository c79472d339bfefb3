// The game object that the main routine and the tests build: everything
// there after the build, a game's music and clocks gone with it, and a
// build cut short by a bad picture giving its message and freeing what it
// had built.
#include "app/game.h"

#include <memory>

#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/support/test_support.h"

namespace {

class GameTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    cwd_ = std::make_unique<ScopedWorkingDir>(bakedDataDir());
    platform::installSound();
    platform::showDisplay(platform::DisplayMode::FullScreen, 0);
  }
  void TearDown() override {
    cwd_.reset();
    HeadlessTest::TearDown();
  }
  std::unique_ptr<ScopedWorkingDir> cwd_;
};

TEST_F(GameTest, IsWholeWhenBuilt) {
  Game game;
  World& world = game.world();
  const Pictures& pictures = world.pictures;
  for (BITMAP* built : {world.canvas.backBuffer(), pictures.cursor(), pictures.fail(),
                        pictures.life(), pictures.logo(), pictures.titleBackground()})
    EXPECT_NE(built, nullptr);
  EXPECT_EQ(pictures.shopBackground(), nullptr) << "the day's background comes with a game";
  EXPECT_EQ(pictures.fieldBackground(), nullptr);
  EXPECT_TRUE(world.sprites.briselLoaded() && world.sprites.toysLoaded() &&
              world.sprites.customersLoaded() && world.sprites.beltLoaded());
  EXPECT_FALSE(world.mouse.swingMode());
  EXPECT_EQ(headless::installedTimerCount(), 0) << "no clock runs before the main loop";

  GameFlow& flow = game.flow();
  EXPECT_EQ(flow.mode(), GameFlow::Mode::Title);
  EXPECT_FALSE(flow.inGame());
  EXPECT_EQ(flow.record().brisel().x(), 120);
  EXPECT_EQ(flow.record().brisel().y(), 160);
  EXPECT_TRUE(flow.record().dayIntroPending());
  for (int i = 0; i < Belt::kSlots; ++i) EXPECT_NE(flow.day().belt().toy(i), nullptr);
  for (int i = 0; i < Lanes::kCount; ++i) EXPECT_EQ(flow.day().lanes().customer(i), nullptr);
  EXPECT_TRUE(flow.day().customersEnabled());
  EXPECT_EQ(flow.title().clock(), 0);
}

// Whatever a game was doing, its end stops its music and its clocks: the
// timer thread must not tick a clock that is gone.
TEST_F(GameTest, TakesItsMusicAndClocksWithIt) {
  {
    Game game;
    game.flow().startGame();
    game.world().frameClock.start();
    game.world().dayClock.start();
    game.world().music.mainLevel().load();
    game.world().music.mainLevel().playPoll();
    ASSERT_EQ(headless::streams().size(), 1u);
    ASSERT_EQ(headless::installedTimerCount(), 2);
  }
  EXPECT_EQ(headless::streams()[0].stopTicks, headless::nowTicks()) << "the music stopped";
  EXPECT_EQ(headless::installedTimerCount(), 0);
}

// A start-up that stops at an undecodable picture gives the picture's
// message; what was built so far goes with it (the sanitizer build checks
// that nothing leaks).
TEST_F(GameTest, ABuildCutShortGivesThePicturesMessage) {
  std::string dir = dataDirWithout({"sprites/toys/top.bmp"});
  writeFile(dir + "/sprites/toys/top.bmp", "BM not really a picture");
  ScopedWorkingDir broken(dir);
  try {
    Game game;
    ADD_FAILURE() << "the build went through";
  } catch (const std::string& message) {
    EXPECT_EQ(message, "Error loading file: sprites/toys/top.bmp: not a BMP picture");
  }
}

}  // namespace
