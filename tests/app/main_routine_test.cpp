// The main routine on the virtual clock: start-up with its grid, the 60 Hz
// loop, Escape and P, the start-up error path, and the ends the player does
// not choose: a quit signal and a lost display.
#include "app/main_routine.h"

#include <cmath>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/game.h"
#include "data/window_icon.h"
#include "gfx/images.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "scores/high_score_table.h"
#include "stage/clocks.h"
#include "tests/support/test_support.h"

namespace {

const int kWhite = 0xFFFF;

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The score of entry `i` of a saved table (4 bytes, low first, then 3 letters).
int64_t savedScore(const std::string& table, int i) {
  int64_t score = 0;
  for (int k = 3; k >= 0; --k) score = score << 8 | uint8_t(table[size_t(7 * i + k)]);
  return score;
}

class MainRoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    headless::setTimeLimit(600);
  }
  // The game of the run under test, while it runs.
  Game* game = nullptr;

  // A game started from the title, moved on to `day` with its opening over
  // and its clock running: a day in progress.
  void startDay(int day) {
    GameFlow& flow = game->flow();
    flow.startGame();
    while (flow.record().dayNumber() < day) flow.setUpNextDay(false);
    flow.record().setDayIntroPending(false);
    game->world().dayClock.start();
  }
  // A game over with $5001, scored below the table's $7000 and above the
  // rest: a game whose next opening finds no lives left.
  void gameOverAt(double seconds) {
    headless::at(seconds, [this] {
      game->flow().startGame();
      game->flow().record().setLives(0);
      game->flow().record().setEarnings(5001);
    });
  }
  // Runs the game in a folder of its own, so its "hi.dat" is the test's.
  int run(const std::string& dataDir = dataDirWithout({})) {
    ScopedWorkingDir cwd(dataDir);
    GameFolders here;
    here.data = ".";
    here.score_file = "hi.dat";
    return runGizzwick(1, here, [this](Game& g) { game = &g; });
  }
  // Presses a key at `seconds` and lets it go `held` seconds later.
  static void press(int key, double seconds, double held = 0.1) {
    headless::at(seconds, [key] { headless::setKey(key, true); });
    headless::at(seconds + held, [key] { headless::setKey(key, false); });
  }
  // A day in progress from `seconds` on, its opening over and its clock
  // running.
  void startDayAt(double seconds, int day) {
    headless::at(seconds, [this, day] { startDay(day); });
  }
  // Presses the left button at `seconds` on (x, y) and lets it go `held`
  // seconds later.
  static void clickAt(double seconds, int x, int y, double held = 0.1) {
    headless::at(seconds, [x, y] {
      headless::setMouse(x, y);
      headless::setMouseButtons(1);
    });
    headless::at(seconds + held, [] { headless::setMouseButtons(0); });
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
  const std::vector<headless::Frame>& keepFramesBefore(double seconds) {
    keptFrames.clear();
    headless::onPresent([this, seconds](const headless::Frame& f) {
      if (f.seconds() < seconds) keptFrames.push_back(f);
    });
    return keptFrames;
  }
  std::vector<headless::Frame> keptFrames;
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
  EXPECT_EQ(headless::windowClass(), "Gizzwick");
  EXPECT_EQ(headless::windowIconLength(), kWindowIconLength);

  const auto& frames = headless::frames();
  ASSERT_GT(frames.size(), 200u);
  // The grid from the first frame on, shown at once, and nothing else for
  // 1.5 s. The title's first frame comes then, with the grid still under
  // it, and the title then clears it away.
  ASSERT_GE(early.size(), 92u);
  EXPECT_EQ(frames[0].ticks, 0);
  for (size_t i = 0; i < 90; ++i) EXPECT_TRUE(isGrid(early[i])) << "frame " << i;
  EXPECT_NEAR(early[89].seconds(), 89 / 60.0, 0.001);
  EXPECT_NEAR(early[90].seconds(), 1.5, 0.001);
  EXPECT_TRUE(isGrid(early[90]));
  EXPECT_FALSE(isGrid(early[91]));
  EXPECT_EQ(early[91].logicalPixel(48, 7), 0);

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
    leftGame = !game->flow().inGame() && game->world().pictures.logo() &&
               game->world().pictures.titleBackground();
    clockStopped = !game->world().dayClock.running();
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
  headless::at(3.0, [&] { clockAt3 = game->world().dayClock.timeLeft(); });
  headless::at(8.0, [&] { clockAt8 = game->world().dayClock.timeLeft(); });
  bool stillInGame = false, stillPaused = false;
  headless::at(8.5, [&] {
    stillInGame = game->flow().inGame();
    stillPaused = !game->world().dayClock.running();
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

// A tally reads no keys for seconds: Escape tapped during it is gone, and
// only a key still held when it ends leaves the game.
TEST_F(MainRoutineTest, EscapeDuringATallyActsOnlyWhenStillHeldAfterIt) {
  struct Case {
    double held;
    bool left;
  } cases[] = {{0.1, false}, {4.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    headless::reset();
    headless::setTimeLimit(600);
    startDayAt(2.0, 1);
    // The clock runs out at about 2.2 s; the tally of a day without sales
    // then takes 3.5 s.
    headless::at(2.05, [this] { game->world().dayClock.setTimeLeft(10); });
    press(KEY_ESC, 3.0, c.held);
    bool inGameAt8 = false;
    int dayAt8 = 0;
    headless::at(8.0, [&] {
      inGameAt8 = game->flow().inGame();
      dayAt8 = game->flow().record().dayNumber();
    });
    press(KEY_ESC, 9.0);
    press(KEY_ESC, 10.0);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(inGameAt8, !c.left);
    if (!c.left) {
      EXPECT_EQ(dayAt8, 2) << "the next day began";
    }
  }
}

TEST_F(MainRoutineTest, PausingADayStopsItsClockUntilASecondPress) {
  startDayAt(2.0, 2);
  press(KEY_P, 3.0, 1.0);  // held: the pause does not end on the same press
  std::vector<headless::Frame> shown;
  headless::onPresent([&](const headless::Frame& f) {
    if (f.seconds() >= 3.0 && f.seconds() < 10.0) shown.push_back(f);
  });
  int timerAtPause = 0, timerLater = 0;
  bool clockRemoved = false;
  headless::at(3.5, [&] {
    timerAtPause = game->world().dayClock.timeLeft();
    clockRemoved = !game->world().dayClock.running() && headless::installedTimerCount() == 1;
  });
  headless::at(9.0, [&] { timerLater = game->world().dayClock.timeLeft(); });
  press(KEY_P, 10.0);
  bool clockBack = false;
  headless::at(10.5, [&] { clockBack = game->world().dayClock.running(); });
  headless::at(12.0, [this] { game->flow().leaveGame(); });
  press(KEY_ESC, 13.0);
  EXPECT_EQ(run(), 0);

  EXPECT_TRUE(clockRemoved);
  EXPECT_EQ(timerAtPause, 6000 - 100);  // 1 s of play before the pause
  EXPECT_EQ(timerLater, timerAtPause);
  EXPECT_TRUE(clockBack);

  // "Pause!" in yellow on black, on every frame until play resumes.
  ASSERT_NEAR(double(shown.size()), 7.0 * 60, 1);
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
  for (const headless::Frame& f : shown) {
    ASSERT_EQ(f.hash, pause->hash) << f.seconds();
    // Nothing on the screen changes: no row is sent again.
    if (&f != pause) {
      ASSERT_EQ(f.rowsSent, 0) << f.seconds();
    }
  }
  EXPECT_NEAR(framesBetween(10.0, 12.0), 120, 1);
}

TEST_F(MainRoutineTest, PausingABonusRoundLeavesTheClockRunning) {
  startDayAt(2.0, 3);
  press(KEY_P, 3.0);
  int timerAtPause = 0, timerLater = 0;
  headless::at(3.5, [&] { timerAtPause = game->world().dayClock.timeLeft(); });
  headless::at(5.5, [&] { timerLater = game->world().dayClock.timeLeft(); });
  press(KEY_P, 6.0);
  headless::at(7.0, [this] { game->flow().leaveGame(); });
  press(KEY_ESC, 8.0);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(timerLater, timerAtPause - 200);
}

TEST(DayClock, ReachesZeroAfterSixtySecondsOnceAndRunsOnBelow) {
  headless::reset();
  DayClock clock;
  clock.startDay();
  clock.start();
  headless::advance(59950);
  EXPECT_FALSE(clock.timeUp());
  EXPECT_EQ(clock.timeLeft(), 10);
  headless::advance(100);
  EXPECT_TRUE(clock.timeUp());
  EXPECT_EQ(clock.timeLeft(), 0);
  clock.setTimeUp(false);
  headless::advance(1000);
  EXPECT_FALSE(clock.timeUp()) << "set once, at exactly zero";
  EXPECT_EQ(clock.timeLeft(), -100);
  // The reset at the start of a day holds against the running clock.
  clock.startDay();
  headless::advance(100);
  EXPECT_EQ(clock.timeLeft(), 5990);
  clock.stop();
  EXPECT_EQ(headless::installedTimerCount(), 0);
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

TEST_F(MainRoutineTest, TheHighScoresGoWhereTheFoldersSay) {
  const std::string dir = dataDirWithout({});
  const std::string player = makeTempDir();
  GameFolders folders;
  folders.data = dir;
  folders.score_file = player + "/hi.dat";
  press(KEY_ESC, 2.0);
  {
    ScopedWorkingDir cwd(dir);
    EXPECT_EQ(runGizzwick(1, folders), 0);
  }
  EXPECT_EQ(readFile(player + "/hi.dat").size(), 35u);
  EXPECT_FALSE(std::filesystem::exists(dir + "/hi.dat"));
}

TEST_F(MainRoutineTest, WithoutAPlaceForTheScoresItPlaysTheBuiltInTableAndSaysWhyOnce) {
  const std::string dir = dataDirWithout({});
  GameFolders folders;
  folders.data = dir;
  folders.score_problem = "cannot make /nowhere/gizzwick (Permission denied)";
  press(KEY_ESC, 2.0);
  HighScoreTable seen{};
  headless::at(1.9, [&] { seen = game->table(); });
  testing::internal::CaptureStderr();
  {
    ScopedWorkingDir cwd(dir);
    EXPECT_EQ(runGizzwick(1, folders, [this](Game& g) { game = &g; }), 0);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Gizzwick: cannot make /nowhere/gizzwick (Permission denied); the high scores will "
            "not be saved\n");
  EXPECT_EQ(seen.scores[0], 5000);
  EXPECT_EQ(std::string(seen.names, 15), "KESTRUNESTUDIO!");
  EXPECT_FALSE(std::filesystem::exists(dir + "/hi.dat"));
}

TEST_F(MainRoutineTest, NoDataFolderFailsTheStartNamingWhereItLooked) {
  GameFolders folders;
  folders.looked = {"/opt/g/bin", "/opt/g/share/gizzwick"};
  EXPECT_EQ(runGizzwick(1, folders), -1);
  ASSERT_EQ(headless::messages().size(), 1u);
  EXPECT_EQ(headless::messages()[0],
            "Error running Gizzwick: cannot find the data files; looked in /opt/g/bin and "
            "/opt/g/share/gizzwick");
  EXPECT_FALSE(headless::graphicsModeSet());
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
    EXPECT_EQ(headless::messages()[0], std::string("Error running Gizzwick: Error loading file: ") +
                                           path + ": not a BMP picture");
    EXPECT_FALSE(headless::graphicsModeSet()) << "the mode is left before the message";
  }
}

// The field is loaded only for the first bonus round, on day 3, but a broken
// one ends start-up at once, named with its fault, before any mode is set
// and so before the grid: no game is lost to it later, and no table written.
TEST_F(MainRoutineTest, ABrokenDayBackgroundEndsStartUpBeforeTheGrid) {
  const std::string field = readFile(bakedDataDir() + "/bg/field.bmp");
  ASSERT_EQ(field.size(), 54u + 320 * 240 * 3);
  BmpFields small, huge;
  small.width = small.height = 10;
  huge.width = huge.height = 65536;
  huge.pixelBytes = 100;
  struct Case {
    std::string bytes;  // "/" makes a folder
    std::string message;
  } cases[] = {
      {"", "Error loading file: bg/field.bmp: not a BMP picture"},
      {"/", "Error opening file: bg/field.bmp: a folder, not a file"},
      {bmpFile(small), "Error loading file: bg/field.bmp: 10x10, a background is 320x240"},
      {field.substr(0, field.size() / 2), "Error loading file: bg/field.bmp: pixel data cut short"},
      {bmpFile(huge), "Error loading file: bg/field.bmp: 65536x65536, a background is 320x240"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    headless::reset();
    headless::setTimeLimit(600);
    std::string dir = dataDirWithout({"bg/field.bmp"});
    if (c.bytes == "/")
      std::filesystem::create_directory(dir + "/bg/field.bmp");
    else
      writeFile(dir + "/bg/field.bmp", c.bytes);
    EXPECT_EQ(run(dir), -1);
    ASSERT_EQ(headless::messages().size(), 1u);
    EXPECT_EQ(headless::messages()[0], "Error running Gizzwick: " + c.message);
    EXPECT_TRUE(headless::frames().empty()) << "the grid was shown";
    EXPECT_FALSE(headless::graphicsModeSet());
    EXPECT_FALSE(std::filesystem::exists(dir + "/hi.dat"));
  }
}

// What the player had on the screen when the quit came.
enum class Scene {
  Grid,
  Title,
  Opening,
  Day,
  Tally,
  Pause,
  BonusCard,
  BonusRound,
  BonusTally,
  GameOver,
  NameEntry
};

struct QuitCase {
  const char* name;
  Scene scene;
  int signal;
};

// A picture that fails in play, changed since start-up, ends the program
// with its message, and the table goes to hi.dat first: a score just
// entered is kept, and a lost display cannot write the emptied one later.
TEST_F(MainRoutineTest, APictureFailingInPlaySavesTheTableFirst) {
  struct Case {
    const char* scene;
    const char* path;
    int64_t topScore;
  } cases[] = {
      {"the name entry's shop", "bg/toystore.bmp", 5001},
      {"the title's logo after Escape", "sprites/etc/gizzwicklogo.bmp", 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    headless::reset();
    headless::setTimeLimit(600);
    std::string dir = dataDirWithout({});
    if (c.topScore == 5001) {
      gameOverAt(2.0);  // the name entry loads the shop at about 9 s
    } else {
      startDayAt(2.0, 1);
      press(KEY_ESC, 4.0);
    }
    std::string path = dir + "/" + c.path;
    headless::at(3.0, [path] { writeFile(path, "BM not really a picture"); });
    EXPECT_EQ(run(dir), -1);
    ASSERT_EQ(headless::messages().size(), 1u);
    EXPECT_EQ(headless::messages()[0], std::string("Error running Gizzwick: Error loading file: ") +
                                           c.path + ": not a BMP picture");
    std::string saved = readFile(dir + "/hi.dat");
    ASSERT_EQ(saved.size(), 35u);
    EXPECT_EQ(savedScore(saved, 0), c.topScore);
    EXPECT_FALSE(headless::lostDisplayHookSet());
    EXPECT_FALSE(headless::graphicsModeSet());
  }
}

void PrintTo(const QuitCase& c, std::ostream* out) { *out << c.name; }

// The game run to a scene, for something to come in it.
class SceneTest : public MainRoutineTest {
 protected:
  struct Moment {
    double seconds;       // when the scene shows
    GameFlow::Mode mode;  // the mode it is in then
  };
  // Schedules what takes the game to `scene`; returns when it shows.
  Moment schedule(Scene scene) {
    using Mode = GameFlow::Mode;
    switch (scene) {
      case Scene::Grid:
        return {0.5, Mode::StartUp};
      case Scene::Title:
        return {3.0, Mode::Title};
      case Scene::Opening:
        headless::at(2.0, [this] { game->flow().startGame(); });
        return {2.5, Mode::Opening};  // "Ready!" stays up for a second and a half
      case Scene::Day:
        startDayAt(2.0, 1);
        return {4.0, Mode::Day};
      case Scene::BonusCard:
        headless::at(2.0, [this] {
          startDay(3);
          game->flow().record().setDayIntroPending(true);
        });
        return {2.5, Mode::BonusCard};
      case Scene::BonusRound:
        startDayAt(2.0, 3);
        return {3.0, Mode::BonusRound};
      case Scene::BonusTally:
        headless::at(2.0, [this] {
          startDay(3);
          // Every toy gone: the next frame closes the round.
          game->flow().bonus().setReleased(BonusRound::kToys);
          game->flow().bonus().setCaught(BonusRound::kToys);
        });
        return {4.0, Mode::BonusTally};  // in the count of the toys caught
      case Scene::Tally:
        startDayAt(2.0, 1);
        headless::at(3.0, [this] {
          game->flow().record().setDaySales(30);
          game->world().dayClock.setTimeUp(true);
        });
        return {4.5, Mode::DayTally};  // in the count of the sales
      case Scene::Pause:
        startDayAt(2.0, 2);
        press(KEY_P, 3.0);
        return {5.0, Mode::Paused};
      case Scene::GameOver:
        gameOverAt(2.0);
        return {4.0, Mode::GameOver};  // "Game  Over" stays up for seven seconds
      case Scene::NameEntry:
        gameOverAt(2.0);
        clickAt(10.0, 135, 131);  // Z
        return {11.0, Mode::NameEntry};
    }
    return {0, Mode::Title};
  }
};

class QuitSignalTest : public SceneTest, public ::testing::WithParamInterface<QuitCase> {};

// Whatever the game is doing, a quit signal ends it within the frame, the
// way Escape on the title does: the wait for the next frame cut short, the
// table in memory saved (a score just played among it), and 128 + the
// signal returned. The window manager's close (signal 0 here) ends it the
// same way, with 0 returned, at the end of the frame it came in.
TEST_P(QuitSignalTest, EndsTheGameAtOnceWithTheTableSaved) {
  const QuitCase& c = GetParam();
  std::string dir = dataDirWithout({});
  // A table of the player's own, so that a default one written over it shows.
  press(KEY_ESC, 2.0);
  ASSERT_EQ(run(dir), 0);
  std::string table = readFile(dir + "/hi.dat");
  ASSERT_EQ(table.size(), 35u);
  table[0] = '\x58';  // $7000
  table[1] = '\x1b';
  writeFile(dir + "/hi.dat", table);
  headless::reset();
  headless::setTimeLimit(600);

  using Mode = GameFlow::Mode;
  const Moment scene = schedule(c.scene);
  const double quitAt = scene.seconds;
  int signal = c.signal;
  Mode modeAtQuit = Mode::Title;
  headless::at(quitAt, [this, signal, &modeAtQuit] {
    modeAtQuit = game->flow().mode();
    if (signal)
      headless::sendQuitSignal(signal);
    else
      headless::requestClose();
  });
  EXPECT_EQ(run(dir), signal ? 128 + signal : 0);
  EXPECT_EQ(modeAtQuit, scene.mode) << "the quit came in the mode meant";

  // The clock counts in ticks of the library's timer, a little under 1 us.
  const double answeredBy = signal ? quitAt + 1e-6 : quitAt + 1.0 / 60;
  EXPECT_GE(headless::nowSeconds(), quitAt - 1e-6);
  EXPECT_LE(headless::nowSeconds(), answeredBy) << "no wait ran on after the quit";
  ASSERT_FALSE(headless::frames().empty());
  EXPECT_LE(headless::frames().back().seconds(), answeredBy);
  EXPECT_GT(headless::frames().back().seconds(), quitAt - 1.0 / 60)
      << "every frame up to the quit was shown";
  std::string saved = readFile(dir + "/hi.dat");
  ASSERT_EQ(saved.size(), 35u);
  EXPECT_EQ(savedScore(saved, 0), 7000) << "the table read at start-up is what is written";
  if (c.scene == Scene::GameOver || c.scene == Scene::NameEntry) {
    EXPECT_EQ(savedScore(saved, 1), 5001) << "the score of the game that just ended is kept";
    EXPECT_EQ(saved.substr(11, 3), c.scene == Scene::NameEntry ? "Z  " : "   ")
        << "under the name as far as it was entered";
    EXPECT_EQ(savedScore(saved, 4), 5000);
  } else {
    EXPECT_EQ(saved, table);
  }
  EXPECT_FALSE(headless::lostDisplayHookSet()) << "a table gone with its game is never saved";
}

INSTANTIATE_TEST_SUITE_P(Scenes, QuitSignalTest,
                         ::testing::Values(QuitCase{"Grid", Scene::Grid, SIGTERM},
                                           QuitCase{"Title", Scene::Title, SIGINT},
                                           QuitCase{"Opening", Scene::Opening, SIGHUP},
                                           QuitCase{"Day", Scene::Day, SIGTERM},
                                           QuitCase{"Tally", Scene::Tally, SIGHUP},
                                           QuitCase{"Pause", Scene::Pause, SIGTERM},
                                           QuitCase{"BonusCard", Scene::BonusCard, SIGINT},
                                           QuitCase{"BonusRound", Scene::BonusRound, SIGTERM},
                                           QuitCase{"BonusTally", Scene::BonusTally, SIGHUP},
                                           QuitCase{"GameOver", Scene::GameOver, SIGINT},
                                           QuitCase{"NameEntry", Scene::NameEntry, SIGTERM},
                                           QuitCase{"TitleQuit", Scene::Title, SIGQUIT},
                                           QuitCase{"DayQuit", Scene::Day, SIGQUIT},
                                           QuitCase{"NameEntryQuit", Scene::NameEntry, SIGQUIT}),
                         [](const ::testing::TestParamInfo<QuitCase>& info) {
                           return info.param.name;
                         });

INSTANTIATE_TEST_SUITE_P(
    WindowClosed, QuitSignalTest,
    ::testing::Values(QuitCase{"Grid", Scene::Grid, 0}, QuitCase{"Title", Scene::Title, 0},
                      QuitCase{"Opening", Scene::Opening, 0}, QuitCase{"Day", Scene::Day, 0},
                      QuitCase{"Tally", Scene::Tally, 0}, QuitCase{"Pause", Scene::Pause, 0},
                      QuitCase{"BonusCard", Scene::BonusCard, 0},
                      QuitCase{"BonusRound", Scene::BonusRound, 0},
                      QuitCase{"BonusTally", Scene::BonusTally, 0},
                      QuitCase{"GameOver", Scene::GameOver, 0},
                      QuitCase{"NameEntry", Scene::NameEntry, 0}),
    [](const ::testing::TestParamInfo<QuitCase>& info) { return info.param.name; });

class FocusTest : public SceneTest, public ::testing::WithParamInterface<Scene> {};

// The window losing the focus pauses a day or a bonus round as P does, and
// nothing else: every other mode goes on as it was. The pointer is kept in
// the window while a game is played, and let go the moment the focus goes.
TEST_P(FocusTest, PausesOnlyPlayAndLetsThePointerGo) {
  using Mode = GameFlow::Mode;
  const Scene sceneName = GetParam();
  const Moment scene = schedule(sceneName);
  Mode before = Mode::Title, after = Mode::Title;
  bool keptBefore = false, keptAfter = true;
  int clockBefore = 0, clockAfter = 0;
  headless::at(scene.seconds, [&] {
    before = game->flow().mode();
    keptBefore = headless::pointerConfined();
    clockBefore = game->world().dayClock.timeLeft();
    headless::setFocus(false);
  });
  headless::at(scene.seconds + 0.2, [&] {
    after = game->flow().mode();
    keptAfter = headless::pointerConfined();
    clockAfter = game->world().dayClock.timeLeft();
    headless::sendQuitSignal(SIGTERM);
  });
  run();
  ASSERT_EQ(before, scene.mode);
  const bool playing = before == Mode::Day || before == Mode::BonusRound;
  EXPECT_EQ(after, playing ? Mode::Paused : before);
  const bool inPlay = before != Mode::StartUp && before != Mode::Title && before != Mode::Paused &&
                      before != Mode::GameOver && before != Mode::NameEntry;
  EXPECT_EQ(keptBefore, inPlay) << "the pointer kept in the window";
  EXPECT_FALSE(keptAfter) << "the pointer let go with the focus";
  if (before == Mode::Day) {
    EXPECT_NEAR(clockAfter, clockBefore, 10) << "the day's clock stopped";
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, FocusTest,
                         ::testing::Values(Scene::Grid, Scene::Title, Scene::Opening, Scene::Day,
                                           Scene::Tally, Scene::Pause, Scene::BonusCard,
                                           Scene::BonusRound, Scene::BonusTally, Scene::GameOver,
                                           Scene::NameEntry));

// Without the focus, play pauses: at once in a day, and at the first frame of
// play of a day whose opening began without it. P plays on once the focus
// is back, and held on it does not pause again.
TEST_F(MainRoutineTest, PlayPausesWithoutTheFocusAndPPlaysOn) {
  using Mode = GameFlow::Mode;
  struct Case {
    const char* what;
    double focusLostAt;
  } cases[] = {{"in a day", 3.25}, {"in its opening", 2.0}};  // the opening ends at 3.1 s
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    headless::reset();
    headless::setTimeLimit(600);
    headless::at(1.6, [this] { game->flow().startGame(); });
    headless::at(c.focusLostAt, [] { headless::setFocus(false); });
    Mode at34 = Mode::Title, at5 = Mode::Title;
    headless::at(3.4, [&] { at34 = game->flow().mode(); });
    headless::at(4.0, [] { headless::setFocus(true); });
    press(KEY_P, 4.5, 0.4);
    headless::at(5.0, [&] { at5 = game->flow().mode(); });
    headless::at(5.1, [] { headless::sendQuitSignal(SIGTERM); });
    run();
    EXPECT_EQ(at34, Mode::Paused);
    EXPECT_EQ(at5, Mode::Day) << "P played on, and held, paused no more";
  }
}

// The name entry is left only through "END!". "Game  Over" and the name
// entry read no keys: a tap of Escape made in them is gone, while a key
// still held when they end acts in the next pass. Held through "Game  Over",
// Escape quits the program once the name entry is over, with the new score
// kept.
TEST_F(MainRoutineTest, EscapeActsAroundTheNameEntryOnlyWhenStillHeld) {
  struct Case {
    const char* what;
    double pressAt, held;
    double quitAt;  // the last frame shown
  } cases[] = {
      {"a tap during Game  Over", 5.0, 0.1, 15.0},
      {"a tap during the name entry", 10.0, 0.1, 15.0},
      {"held through the end of Game  Over", 8.5, 1.5, 12.2},
      {"held as END! is clicked", 12.0, 1.0, 12.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    headless::reset();
    headless::setTimeLimit(600);
    std::string dir = dataDirWithout({});
    gameOverAt(2.0);  // $5001 against five entries of $5000
    press(KEY_ESC, c.pressAt, c.held);
    bool namingAt11 = false;
    headless::at(11.0, [&] { namingAt11 = game->flow().nameEntryDue(); });
    clickAt(12.2, 160, 155);  // END!
    press(KEY_ESC, 15.0);
    EXPECT_EQ(run(dir), 0);
    EXPECT_TRUE(namingAt11) << "the name entry ran";
    EXPECT_NEAR(headless::frames().back().seconds(), c.quitAt, 0.05);
    std::string saved = readFile(dir + "/hi.dat");
    ASSERT_EQ(saved.size(), 35u);
    EXPECT_EQ(savedScore(saved, 0), 5001);
  }
}

// A lost display ends the program on the spot. From the moment the table is
// read, it is saved first; before that there is nothing of the player's to
// save, and the default table must not replace the file.
TEST_F(MainRoutineTest, ALostDisplaySavesTheTableOnceItIsRead) {
  struct Case {
    const char* scene;
    double lostAt;
    bool saved;
    int64_t topScore;
  } cases[] = {
      {"grid", 1.0, false, 0},
      {"title", 3.0, true, 5000},
      {"day", 4.0, true, 5000},
      {"name entry after a high score", 12.0, true, 5001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    headless::reset();
    headless::setTimeLimit(600);
    std::string dir = dataDirWithout({});
    if (std::string(c.scene) == "day") startDayAt(2.0, 1);
    if (c.topScore == 5001) gameOverAt(2.0);
    headless::at(c.lostAt, [] { headless::loseDisplay(); });
    int code = -1;
    try {
      run(dir);
    } catch (const headless::ProgramEnded& end) {
      code = end.exitCode;
    }
    // The program would be gone; the game went with the unwinding, and the
    // test puts the library away.
    platform::exitLibrary();

    EXPECT_EQ(code, platform::kLostDisplayExitCode);
    EXPECT_NE(code, 0);
    EXPECT_NEAR(headless::nowSeconds(), c.lostAt, 1e-6);
    EXPECT_EQ(std::filesystem::exists(dir + "/hi.dat"), c.saved);
    if (c.saved) {
      std::string saved = readFile(dir + "/hi.dat");
      ASSERT_EQ(saved.size(), 35u);
      EXPECT_EQ(savedScore(saved, 0), c.topScore);
    }
  }
}

}  // namespace
