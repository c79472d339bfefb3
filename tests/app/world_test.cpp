// The world that the main routine and the tests build: everything there after
// the build, and after the tear-down nothing left and every shared value back
// at its start, so that a run of the game starts clean however the last one
// ended.
#include "app/world.h"

#include <memory>

#include "app/game_flow.h"
#include "audio/music_set.h"
#include "audio/sound_bank.h"
#include "day/belt.h"
#include "day/game_globals.h"
#include "day/game_state.h"
#include "day/lanes.h"
#include "gfx/bitmap_font.h"
#include "gfx/mouse.h"
#include "gfx/sprite_bank.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screens/high_score_table.h"
#include "screens/title_sequence.h"
#include "stage/clocks.h"
#include "stage/pictures.h"
#include "stage/present.h"
#include "tests/support/test_support.h"

namespace {

class WorldTest : public HeadlessTest {
 protected:
  // The order matters: the headless platform comes up first, then the working directory moves to
  // the baked data so the world's relative file paths resolve, then fullscreen mode is set before
  // any test builds.
  void SetUp() override {
    HeadlessTest::SetUp();
    cwd_ = std::make_unique<ScopedWorkingDir>(bakedDataDir());
    platform::setFullscreenMode();
  }
  // Tears the world down before the working directory and the headless platform go, so a test that
  // fails halfway still leaves nothing for the next test.
  void TearDown() override {
    tearDownWorld();
    cwd_.reset();
    HeadlessTest::TearDown();
  }
  std::unique_ptr<ScopedWorkingDir> cwd_;
};

// Every value a game changes, changed.
void playAGameHalfWay() {
  // startGame runs first so its own settings are then overwritten; each value below differs from
  // what the tear-down must restore, e.g. day_number 6 against 0 and day_intro_pending false
  // against true.
  startGame();
  day_number = 6;
  day_sales = 4;
  bonus_caught = 9;
  day_intro_pending = false;
  customers_enabled = false;
  new_high_score = true;
  titleClock = 77;
  clickLatch = true;
  high_scores.scores[0] = 123;
  day_timer = 1234;
  time_up = true;
  frame_tick = true;
  belt_frame = 5;
  // Fills one lane so the tear-down has a customer to free, not just empty slots.
  lanes[2] = std::make_unique<Customer>();
}

TEST_F(WorldTest, IsWholeAfterTheBuildAndGoneAfterTheTearDown) {
  platform::installSound();
  buildWorld();
  for (BITMAP* built : {back_buffer, stretch_buffer, cursor_sprite, fail_sprite, life_sprite, logo,
                        title_background})
    EXPECT_NE(built, nullptr);
  // shop_background stays null after the build, while the list of freed pictures below also checks
  // it and field_background.
  EXPECT_EQ(shop_background, nullptr) << "the day's background comes with a game";
  ASSERT_NE(sprite_bank, nullptr);
  EXPECT_TRUE(sprite_bank->briselLoaded() && sprite_bank->toysLoaded() &&
              sprite_bank->customersLoaded() && sprite_bank->beltLoaded());
  EXPECT_NE(bitmap_font, nullptr);
  EXPECT_NE(sound_bank, nullptr);
  EXPECT_NE(music_set, nullptr);
  ASSERT_NE(game_mouse, nullptr);
  EXPECT_FALSE(game_mouse->swingMode());
  ASSERT_NE(game_state, nullptr);
  EXPECT_EQ(game_state->brisel().x(), 120);
  for (const auto& toy : belt) EXPECT_NE(toy, nullptr);
  EXPECT_TRUE(customers_enabled);

  playAGameHalfWay();
  // Loading and polling the main music opens exactly one stream on the double, which lets the
  // tear-down be seen stopping it.
  music_set->mainLevel().load();
  music_set->mainLevel().playPoll();
  ASSERT_EQ(headless::streams().size(), 1u);
  tearDownWorld();
  // stopTicks equal to the current virtual time means the stream stopped during the tear-down,
  // with no time passing in between.
  EXPECT_EQ(headless::streams()[0].stopTicks, headless::nowTicks()) << "the music stopped";
  for (BITMAP* freed : {back_buffer, stretch_buffer, cursor_sprite, fail_sprite, life_sprite, logo,
                        title_background, shop_background, field_background})
    EXPECT_EQ(freed, nullptr);
  EXPECT_EQ(sprite_bank, nullptr);
  EXPECT_EQ(bitmap_font, nullptr);
  EXPECT_EQ(sound_bank, nullptr);
  EXPECT_EQ(music_set, nullptr);
  EXPECT_EQ(game_mouse, nullptr);
  EXPECT_EQ(game_state, nullptr);
  for (const auto& toy : belt) EXPECT_EQ(toy, nullptr);
  for (const auto& customer : lanes) EXPECT_EQ(customer, nullptr);
  EXPECT_EQ(belt_frame, 0);
  EXPECT_FALSE(in_game);
  EXPECT_FALSE(new_high_score);
  EXPECT_EQ(day_number, 0);
  EXPECT_EQ(day_sales, 0);
  EXPECT_EQ(bonus_caught, 0);
  EXPECT_TRUE(day_intro_pending);
  EXPECT_FALSE(customers_enabled);
  EXPECT_EQ(titleClock, 0);
  EXPECT_FALSE(clickLatch);
  EXPECT_EQ(high_scores.scores[0], 0);
  EXPECT_EQ(day_timer, 0);
  EXPECT_FALSE(time_up);
  EXPECT_FALSE(frame_tick);
}

// A start-up that stops at an undecodable picture leaves a part of the world;
// the tear-down frees that part and nothing else.
TEST_F(WorldTest, ABuildCutShortIsTornDownWhole) {
  // The data directory lacks the real top.bmp, and a file with a BMP-like start but no picture
  // takes its place, so the build throws its error message as a std::string partway through.
  std::string dir = dataDirWithout({"sprites/toys/top.bmp"});
  writeFile(dir + "/sprites/toys/top.bmp", "BM not really a picture");
  ScopedWorkingDir broken(dir);
  try {
    buildWorld();
    ADD_FAILURE() << "the build went through";
  } catch (const std::string& message) {
    EXPECT_EQ(message, "Error loading file: sprites/toys/top.bmp: not a BMP picture");
  }
  // The game state is built before the toys, so the tear-down meets a world with some parts set
  // and others still null.
  EXPECT_NE(game_state, nullptr) << "built before the toys";
  tearDownWorld();
  EXPECT_EQ(game_state, nullptr);
  EXPECT_EQ(sprite_bank, nullptr);
  EXPECT_EQ(back_buffer, nullptr);
}

}  // namespace
