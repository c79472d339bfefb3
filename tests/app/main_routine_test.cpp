// The main routine on the virtual clock: start-up with its grid, the 60 Hz
// loop, Escape and P, and the start-up error path.
#include "app/main_routine.h"

#include "app/game_flow.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "day/game_globals.h"
#include "gfx/images.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "stage/clocks.h"
#include "stage/pictures.h"
#include "stage/present.h"
#include "tests/support/test_support.h"

namespace {

const int kWhite = 0xFFFF;

class MainRoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    headless::setTimeLimit(600);
  }
  // Runs the game in a folder of its own, so its "hi.dat" is the test's.
  int run(const std::string& dataDir = dataDirWithout({})) {
    ScopedWorkingDir cwd(dataDir);
    return runGizzwick(1);
  }
  // Presses a key at `seconds` and lets it go `held` seconds later.
  static void press(int key, double seconds, double held = 0.1) {
    headless::at(seconds, [key] { headless::setKey(key, true); });
    headless::at(seconds + held, [key] { headless::setKey(key, false); });
  }
  // A day in progress, its opening over and its clock running.
  static void startDayAt(double seconds, int day) {
    headless::at(seconds, [day] {
      in_game = true;
      day_number = day;
      day_intro_pending = false;
      chooseDayBackground(day);
      day_timer = 6000;
      startDayClock();
    });
  }
  static bool isGrid(const headless::Frame& f) {
    // Lines every 16 logical pixels, black cells between them.
    for (int i = 0; i < 20; ++i)
      if (f.logicalPixel(16 * i, 7) != kWhite) return false;
    for (int i = 0; i < 15; ++i)
      if (f.logicalPixel(7, 16 * i) != kWhite) return false;
    return f.logicalPixel(8, 8) == 0 && f.logicalPixel(312, 232) == 0 &&
           f.logicalPixel(319, 239) == 0;
  }
  // Keeps the pictures of the frames shown before `seconds`, which the
  // double would otherwise drop once newer frames come.
  static std::vector<headless::Frame>& keepFramesBefore(double seconds) {
    static std::vector<headless::Frame> kept;
    kept.clear();
    headless::onPresent([seconds](const headless::Frame& f) {
      if (f.seconds() < seconds) kept.push_back(f);
    });
    return kept;
  }
  static int framesBetween(double from, double to) {
    int n = 0;
    for (const headless::Frame& f : headless::frames())
      n += f.seconds() >= from && f.seconds() < to;
    return n;
  }
};

TEST_F(MainRoutineTest, ShowsTheGridForASecondAndAHalfThenRunsAt60Hz) {
  press(KEY_ESC, 5.0);
  const auto& early = keepFramesBefore(1.6);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(headless::windowTitle(), "Gizzwick starring Brisel");

  const auto& frames = headless::frames();
  ASSERT_GT(frames.size(), 200u);
  ASSERT_GE(early.size(), 3u);
  // The grid is shown at once, with the screen acquired and no retrace wait.
  EXPECT_EQ(frames[0].ticks, 0);
  EXPECT_TRUE(frames[0].acquired);
  EXPECT_FALSE(frames[0].vsynced);
  EXPECT_TRUE(isGrid(early[0]));
  // Nothing else happens for 1.5 s. The loop's first frame comes at once,
  // with the grid still under it, and the loop then clears it away.
  EXPECT_NEAR(frames[1].seconds(), 1.5, 0.001);
  EXPECT_TRUE(isGrid(early[1]));
  EXPECT_TRUE(frames[1].vsynced);
  EXPECT_FALSE(isGrid(early[2]));
  EXPECT_EQ(early[2].logicalPixel(48, 7), 0);

  // One frame per tick of the 60 Hz timer.
  EXPECT_EQ(framesBetween(2.0, 4.0), 120);
  for (size_t i = 2; i < frames.size(); ++i) {
    double gap = frames[i].seconds() - frames[i - 1].seconds();
    ASSERT_NEAR(gap, 1.0 / 60, 0.0001) << i;
  }
  // Escape quits at the pass that sees it.
  EXPECT_NEAR(frames.back().seconds(), 5.0, 1.0 / 60);
}

TEST_F(MainRoutineTest, EscapeLeavesAGameAndOnlyASecondPressQuits) {
  startDayAt(2.0, 1);
  // Held for two seconds: leaves the game, but the title does not quit on it.
  press(KEY_ESC, 3.0, 2.0);
  bool leftGame = false, clockStopped = false;
  headless::at(4.0, [&] {
    leftGame = !in_game && logo && title_background;
    clockStopped = !headless::timerInstalled(day_timer_callback);
  });
  press(KEY_ESC, 7.0);
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(leftGame);
  EXPECT_TRUE(clockStopped);
  EXPECT_NEAR(headless::frames().back().seconds(), 7.0, 1.0 / 60);
}

// A tap shorter than a frame, as a quick finger or xdotool makes, lands
// between two passes of the loop and is still seen, once.
TEST_F(MainRoutineTest, TapsShorterThanAFrameAreSeenOnce) {
  startDayAt(2.0, 2);
  // Twenty taps of P, 5 ms each, a quarter of a second apart: ten pauses,
  // each ended by the next tap.
  for (int i = 0; i < 20; ++i) press(KEY_P, 3.0 + 0.25 * i + 0.003, 0.005);
  int clockAt3 = 0, clockAt8 = 0;
  headless::at(3.0, [&] { clockAt3 = day_timer; });
  headless::at(8.0, [&] { clockAt8 = day_timer; });
  bool stillInGame = false, stillPaused = false;
  headless::at(8.5, [&] {
    stillInGame = in_game;
    stillPaused = !dayClockRunning();
  });
  // A tap of Escape leaves the game, and a second one quits.
  press(KEY_ESC, 9.0 + 0.003, 0.005);
  press(KEY_ESC, 10.0 + 0.003, 0.005);
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(stillInGame);
  EXPECT_FALSE(stillPaused) << "the twentieth tap resumed";
  // Ten quarter seconds of play between the pauses, each two ticks of the
  // clock restarted at its resume; a tap missed would turn the pauses and
  // the play round.
  EXPECT_EQ(clockAt3 - clockAt8, 10 * 20);
  EXPECT_NEAR(headless::frames().back().seconds(), 10.0, 2.0 / 60);
}

TEST_F(MainRoutineTest, PDoesNothingOnTheTitle) {
  press(KEY_P, 2.0);
  press(KEY_ESC, 3.0);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(framesBetween(2.0, 3.0), 60);
}

TEST_F(MainRoutineTest, PausingADayStopsItsClockUntilASecondPress) {
  startDayAt(2.0, 2);
  press(KEY_P, 3.0, 1.0);  // held: the pause does not end on the same press
  std::vector<headless::Frame> shown;
  headless::onPresent([&](const headless::Frame& f) {
    if (f.seconds() >= 3.0 && f.seconds() < 3.1) shown.push_back(f);
  });
  int timerAtPause = 0, timerLater = 0;
  bool clockRemoved = false;
  headless::at(3.5, [&] {
    timerAtPause = day_timer;
    clockRemoved = !headless::timerInstalled(day_timer_callback);
  });
  headless::at(9.0, [&] { timerLater = day_timer; });
  press(KEY_P, 10.0);
  bool clockBack = false;
  headless::at(10.5, [&] { clockBack = headless::timerInstalled(day_timer_callback); });
  headless::at(12.0, [] { in_game = false; });
  press(KEY_ESC, 13.0);
  EXPECT_EQ(run(), 0);

  EXPECT_TRUE(clockRemoved);
  EXPECT_EQ(timerAtPause, 6000 - 100);  // 1 s of play before the pause
  EXPECT_EQ(timerLater, timerAtPause);
  EXPECT_TRUE(clockBack);

  // One frame, "Pause!" in yellow, then nothing until play resumes.
  EXPECT_EQ(framesBetween(3.0, 10.0), 1);
  ASSERT_EQ(shown.size(), 1u);
  const headless::Frame* pause = &shown[0];
  int yellowInLabel = 0, inkElsewhere = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      int c = pause->logicalPixel(x, y);
      bool inLabel = x >= 136 && x < 136 + 48 && y >= 112 && y < 120;
      if (inLabel && getr16(c) > 200 && getg16(c) > 150 && getb16(c) < 100) ++yellowInLabel;
      if (!inLabel && c != 0) ++inkElsewhere;
    }
  EXPECT_GT(yellowInLabel, 20);
  EXPECT_EQ(inkElsewhere, 0);
  EXPECT_NEAR(framesBetween(10.0, 12.0), 120, 1);
}

TEST_F(MainRoutineTest, PausingABonusRoundLeavesTheClockRunning) {
  startDayAt(2.0, 3);
  press(KEY_P, 3.0);
  int timerAtPause = 0, timerLater = 0;
  headless::at(3.5, [&] { timerAtPause = day_timer; });
  headless::at(5.5, [&] { timerLater = day_timer; });
  press(KEY_P, 6.0);
  headless::at(7.0, [] { in_game = false; });
  press(KEY_ESC, 8.0);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(timerLater, timerAtPause - 200);
}

TEST(DayClock, ReachesZeroAfterSixtySecondsOnceAndRunsOnBelow) {
  headless::reset();
  time_up = false;
  day_timer = 6000;
  platform::installInt(day_timer_callback, kDayPeriod);
  headless::advance(59950);
  EXPECT_FALSE(time_up);
  EXPECT_EQ(day_timer, 10);
  headless::advance(100);
  EXPECT_TRUE(time_up);
  EXPECT_EQ(day_timer, 0);
  time_up = false;
  headless::advance(1000);
  EXPECT_FALSE(time_up) << "set once, at exactly zero";
  EXPECT_EQ(day_timer, -100);
  // The reset at the start of a day holds against the running clock.
  day_timer = 6000;
  headless::advance(100);
  EXPECT_EQ(day_timer, 5990);
  platform::removeInt(day_timer_callback);
}

TEST_F(MainRoutineTest, TheHighScoresAreReadAtStartAndWrittenAtExit) {
  std::string dir = dataDirWithout({});
  press(KEY_ESC, 2.0);
  EXPECT_EQ(run(dir), 0);
  std::ifstream file(dir + "/hi.dat", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 35u) << "a fresh run writes the default table";
  EXPECT_EQ(bytes.substr(0, 7), std::string("\x88\x13\0\0KES", 7));
  EXPECT_EQ(bytes.substr(28, 7), std::string("\x88\x13\0\0IO!", 7));

  // What was read is what is written back.
  std::string table = bytes;
  table[0] = '\x01';
  table[4] = ',';
  writeFile(dir + "/hi.dat", table);
  headless::reset();
  press(KEY_ESC, 2.0);
  EXPECT_EQ(run(dir), 0);
  std::ifstream again(dir + "/hi.dat", std::ios::binary);
  std::string after((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
  EXPECT_EQ(after, table);
}

TEST_F(MainRoutineTest, AMissingFileIsReportedBeforeAnyGraphicsMode) {
  std::string dir = dataDirWithout({"sprites/brisel/briselwin5.bmp", "bg/field.bmp"});
  EXPECT_EQ(run(dir), -1);
  ASSERT_EQ(headless::messages().size(), 1u);
  EXPECT_EQ(headless::messages()[0], "Error running Gizzwick: Error opening file: bg/field.bmp");
  EXPECT_TRUE(headless::frames().empty());
  EXPECT_FALSE(headless::graphicsModeSet());
  EXPECT_FALSE(std::filesystem::exists(dir + "/hi.dat")) << "a failed start writes no table";
}

TEST_F(MainRoutineTest, AGraphicsModeFailureIsReported) {
  headless::failGraphicsMode(true);
  EXPECT_EQ(run(), -1);
  ASSERT_EQ(headless::messages().size(), 1u);
  EXPECT_EQ(headless::messages()[0],
            "Error running Gizzwick: Couldn't initialize a 320x240 or 640x480 graphics mode.");
}

TEST_F(MainRoutineTest, AnImageThatDoesNotDecodeEndsStartUp) {
  for (const char* path : {"font/fontblue.bmp", "sprites/etc/life.bmp", "cursor/cursor.bmp",
                           "sprites/customers/sweetred.bmp", "sprites/belt/belt16.bmp"}) {
    headless::reset();
    headless::setTimeLimit(600);
    std::string dir = dataDirWithout({path});
    writeFile(dir + "/" + path, "BM not really a picture");
    EXPECT_EQ(run(dir), -1);
    ASSERT_EQ(headless::messages().size(), 1u);
    EXPECT_EQ(headless::messages()[0],
              std::string("Error running Gizzwick: Error loading file: ") + path);
    EXPECT_FALSE(headless::graphicsModeSet()) << "the mode is left before the message";
  }
}

}  // namespace
