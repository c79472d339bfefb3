// A golden-master replay of a whole run of the game: the title, a click that
// starts a game, days in the shop with their tallies, a bonus round, the
// lives lost one by one, the game over, the name entry of a new high score,
// back to the title, and Escape. The real
// main routine runs headless on the recorded input; a plain-text digest of
// what happened is compared with the one checked in beside the recording.
// GIZZWICK_UPDATE_REPLAYS=1 rewrites the expected digest.
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <sstream>

#include "app/game.h"
#include "app/main_routine.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/support/players.h"
#include "tests/support/replay.h"
#include "tests/support/test_support.h"

namespace {

using Input = Replay::Input;

class GameReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    headless::setTimeLimit(3600);
    headless::setKeptPictures(1);
    dir_ = dataDirWithout({});
  }

  // Runs the game; `decide` is asked for the input after every frame shown.
  std::string run(unsigned seed, const std::function<void(int frame, Input&)>& decide) {
    game_ = nullptr;
    std::ostringstream digest;
    Input input;
    int frame = 0, day = 0;
    bool inGame = false;
    SoundLines sounds;
    headless::onPresent([&](const headless::Frame& f) {
      ++frame;
      if (frame % 600 == 0) writeHashLine(digest, frame, f.hash);
      sounds.write(digest, frame);
      const GameFlow& flow = game_->flow();
      const GameState& record = game_->flow().record();
      if (flow.inGame() != inGame || (flow.inGame() && record.dayNumber() != day)) {
        inGame = flow.inGame();
        day = record.dayNumber();
        digest << "frame " << frame << (inGame ? " day " + std::to_string(day) : " title")
               << ": earnings " << record.earnings() << ", lives " << record.lives() << ", misses "
               << record.misses() << "\n";
      }
      decide(frame, input);
      headless::setMouse(input.x, input.y);
      headless::setMouseButtons(input.buttons);
      headless::setKey(KEY_ESC, input.escape);
    });
    int code;
    {
      ScopedWorkingDir cwd(dir_);
      GameFolders here;
      here.data = ".";
      here.score_file = "hi.dat";
      here.settings_file = settingsFile_;
      code = runGizzwick(seed, here, [this](Game& game) { game_ = &game; });
    }
    digest << "exit " << code << " after " << frame << " frames\n";
    std::ifstream file(dir_ + "/hi.dat", std::ios::binary);
    digest << "hi.dat";
    for (int c; (c = file.get()) != EOF;)
      digest << " " << std::hex << std::setw(2) << std::setfill('0') << c << std::dec;
    digest << "\n";
    return digest.str();
  }

  std::string dir_;
  // Where the run keeps its display settings; empty for nowhere.
  std::string settingsFile_;
  // The game of the run, while it runs.
  Game* game_ = nullptr;
};

TEST_F(GameReplayTest, AWholeGame) {
  Replay replay = readReplay("whole_game.replay");
  const auto& inputs = replay.inputs;
  ASSERT_FALSE(inputs.empty());
  size_t next = 0;
  std::string digest = run(replay.seed, [&](int frame, Input& input) {
    while (next < inputs.size() && inputs[next].frame <= frame) input = inputs[next++];
  });
  expectDigest(digest, "whole_game.expected");
}

// Alt+Enter or F11 in the middle of anything, over and over: on the title,
// in the days, the tallies, the bonus round, the game over and the name
// entry. The game plays exactly as without them, frame for frame, and the
// last choice is kept.
TEST_F(GameReplayTest, AWholeGameSwitchedBackAndForthPlaysTheSame) {
  Replay replay = readReplay("whole_game.replay");
  const auto& inputs = replay.inputs;
  settingsFile_ = dir_ + "/gizzwick.conf";
  size_t next = 0;
  int switches = 0;
  std::string digest = run(replay.seed, [&](int frame, Input& input) {
    while (next < inputs.size() && inputs[next].frame <= frame) input = inputs[next++];
    if (frame % 227 == 0) {
      headless::pressDisplaySwitch();
      ++switches;
    }
  });
  std::ifstream in(replayPath("whole_game.expected"));
  const std::string expected((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  EXPECT_EQ(digest, expected);
  ASSERT_GT(switches, 40);
  std::ifstream settings(settingsFile_);
  std::string text((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
  // The last press may have come after the last pass.
  const bool window = platform::displayMode() == platform::DisplayMode::Window;
  EXPECT_NE(text.find(window ? "display = window" : "display = fullscreen"), std::string::npos)
      << text;
}

// Records whole_game.replay with a simple player: it starts a game, sells
// what it can for two days, catches what it can in the bonus round, then
// stops serving, so the customers leave and the lives go; after the game
// over it names its high score "BRI", watches the title a while and quits.
// Run by hand: --gtest_also_run_disabled_tests --gtest_filter='*RecordAWholeGame'.
TEST_F(GameReplayTest, DISABLED_RecordAWholeGame) {
  const unsigned seed = 4242;
  std::ofstream out(replayPath("whole_game.replay"));
  out << "# A whole run: title, a game of two good days, a bonus round and then nothing, game\n"
      << "# over, a high score named, quit.\n"
      << "# seed, then: frame pointer-x pointer-y buttons escape (from that frame on)\n"
      << "seed " << seed << "\n";
  Input last{-1, -1, -1, -1, -1};
  int gameOverAt = -1, namingFrom = -1;
  run(seed, [&](int frame, Input& input) {
    Input want{frame, 160, 200, 0, 0};
    GameFlow& flow = game_->flow();
    const int day = flow.record().dayNumber();
    if (flow.nameEntryDue()) {
      // The name entry: "B", "R", "I", then "END!", a click every 20 frames.
      if (namingFrom < 0) namingFrom = frame;
      static const int kClicks[][2] = {{96, 124}, {224, 124}, {152, 124}, {160, 155}};
      int click = (frame - namingFrom) / 20, within = (frame - namingFrom) % 20;
      if (click < 4) {
        want.x = kClicks[click][0];
        want.y = kClicks[click][1];
        want.buttons = within >= 10 && within < 14;
      }
    } else if (!flow.inGame()) {
      if (frame == 200) want.buttons = 1;  // start a game from the title
      if (frame > 200 && gameOverAt < 0) gameOverAt = frame;
      if (gameOverAt > 0 && frame > gameOverAt + 900 && frame < gameOverAt + 910) want.escape = 1;
    } else if (isBonusDay(day)) {
      // Under the falling toy nearest the ground, where she stands still.
      if (const Toy* lowest = lowestFallingToy(flow)) want.x = lowest->x() + 15;
    } else if (day <= 2 && flow.record().brisel().loseTimer() < 0) {
      simplePlayerInput(flow, game_->world().mouse, frame, want.x, want.y, want.buttons);
    }
    if (want.x != last.x || want.y != last.y || want.buttons != last.buttons ||
        want.escape != last.escape) {
      out << frame << " " << want.x << " " << want.y << " " << want.buttons << " " << want.escape
          << "\n";
      last = want;
    }
    input = want;
  });
}

}  // namespace
