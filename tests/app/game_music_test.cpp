// The music through a game: the day's tune after "Ready!", fed every frame
// and stopped by the third miss, the tally, the pause and Escape; the
// game-over jingle fed every frame of "Game  Over"; nothing at the title.
#include <memory>
#include <string>
#include <vector>

#include "app/game_flow.h"
#include "audio/music_set.h"
#include "data/data_files.h"
#include "day/brisel.h"
#include "day/day_round.h"
#include "day/game_state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screens/title_sequence.h"
#include "stage/clocks.h"
#include "tests/support/game_fixture.h"
#include "tests/support/mp3_files.h"

namespace {

using State = MusicTrack::State;

class GameMusicTest : public DayFixture {
 protected:
  static const Decoded& mainLevel() {
    static const Decoded decoded =
        referenceDecode(readFileBytes(bakedDataDir() + "/" + data_files::kMainLevelMusic));
    return decoded;
  }
  // The first `count` samples handed to stream `index`, as the decoder's
  // signed samples.
  static std::vector<int16_t> heard(size_t index, size_t count) {
    const auto& pcm = headless::streams().at(index).pcm;
    std::vector<int16_t> samples;
    for (size_t i = 0; i + 1 < pcm.size() && samples.size() < count; i += 2)
      samples.push_back(int16_t((pcm[i] | pcm[i + 1] << 8) ^ 0x8000));
    return samples;
  }
  static std::vector<int16_t> tuneStart(size_t count) {
    return std::vector<int16_t>(mainLevel().samples.begin(), mainLevel().samples.begin() + count);
  }
  // A pause of a tenth of a second, as the player makes one.
  void pauseAndResume() {
    flow().pauseGame();
    runFrames(6);
    flow().resumeGame();
  }
};

TEST_F(GameMusicTest, TheDaysTuneStartsAfterReadyAndIsFedEveryFrame) {
  const double start = headless::nowSeconds();
  runThroughOpening();
  ASSERT_EQ(headless::streams().size(), 1u);
  const auto& stream = headless::streams()[0];
  EXPECT_NEAR(double(stream.startTicks) / headless::kTicksPerSecond - start, 1.5, 1.0 / 60);
  EXPECT_EQ(world().music.mainLevel().state(), State::Playing);
  headless::setMouse(130, 200);
  runFrames(600);
  EXPECT_EQ(stream.feeds, 601) << "once a frame";
  EXPECT_EQ(stream.lateFeeds, 0);
  EXPECT_EQ(stream.stopTicks, -1);
  const size_t tenSeconds = 10 * 44100 * 2;
  EXPECT_TRUE(heard(0, tenSeconds) == tuneStart(tenSeconds));
}

TEST_F(GameMusicTest, TheThirdMissStopsTheTuneAndTheNextOpeningStartsItAgain) {
  runThroughOpening();
  runFrames(60);
  record().setMisses(3);
  runFrames(1);
  const auto& first = headless::streams().at(0);
  EXPECT_EQ(first.stopTicks, headless::frames().back().ticks) << "stopped in that frame";
  EXPECT_EQ(world().music.mainLevel().state(), State::Unloaded);
  runFrames(150 + 90 + 60);  // the lose animation, the opening and a second of play
  ASSERT_EQ(headless::streams().size(), 2u);
  EXPECT_TRUE(heard(1, 44100) == tuneStart(44100)) << "from the first sample";
}

TEST_F(GameMusicTest, TheTallyStopsTheTuneAndPlaysNone) {
  runThroughOpening();
  runFrames(60);
  world().dayClock.setTimeUp(true);
  runFrames(1);  // the frame that closes the day begins the tally
  ASSERT_EQ(flow().mode(), GameFlow::Mode::DayTally);
  EXPECT_EQ(headless::streams()[0].stopTicks, headless::frames().back().ticks)
      << "stopped as the tally began";
  runWhile(GameFlow::Mode::DayTally);
  ASSERT_EQ(headless::streams().size(), 1u) << "the tally started no music";
  EXPECT_EQ(record().dayNumber(), 2);
  runThroughOpening();  // day 2's opening
  EXPECT_EQ(headless::streams().size(), 2u);
}

TEST_F(GameMusicTest, APauseStopsTheTuneAndPlayRestartsItFromItsStart) {
  runThroughOpening();
  runFrames(120);
  pauseAndResume();
  const auto& first = headless::streams().at(0);
  EXPECT_NE(first.stopTicks, -1);
  EXPECT_LT(double(headless::nowTicks() - first.stopTicks) / headless::kTicksPerSecond, 0.2)
      << "stopped as the pause began";
  EXPECT_EQ(world().music.mainLevel().state(), State::Loaded);
  runFrames(60);
  ASSERT_EQ(headless::streams().size(), 2u);
  EXPECT_TRUE(heard(1, 44100) == tuneStart(44100));

  // A bonus day goes on with the bonus round's tune.
  record().setDayNumber(3);
  ASSERT_TRUE(isBonusDay(record().dayNumber()));
  pauseAndResume();
  EXPECT_NE(headless::streams()[1].stopTicks, -1);
  EXPECT_EQ(world().music.mainLevel().state(), State::Unloaded);
  EXPECT_EQ(world().music.bonusRound().state(), State::Loaded);
}

TEST_F(GameMusicTest, EscapeStopsEveryTuneOfAGame) {
  runThroughOpening();
  runFrames(10);
  for (MusicTrack* track : {&world().music.bonusRound(), &world().music.gameOver()}) {
    track->load();
    track->playPoll();
  }
  ASSERT_EQ(headless::streams().size(), 3u);
  flow().leaveGame();
  for (const auto& stream : headless::streams()) EXPECT_EQ(stream.stopTicks, headless::nowTicks());
  for (MusicTrack* track :
       {&world().music.mainLevel(), &world().music.bonusRound(), &world().music.gameOver()})
    EXPECT_EQ(track->state(), State::Unloaded);

  // The title plays nothing.
  for (int i = 0; i < 600; ++i) flow().runFrame();
  EXPECT_EQ(headless::streams().size(), 3u);
}

// A pause while a life is being lost, when the tune has already stopped,
// brings none back: on the last life none plays on under "Game  Over", the
// name entry or the title, and on any other the next opening starts it.
TEST_F(GameMusicTest, APauseDuringTheLoseAnimationBringsBackNoTune) {
  for (int lives : {1, 2}) {
    SCOPED_TRACE(std::to_string(lives) + " lives");
    flow().startGame();
    runThroughOpening();
    record().setLives(lives);
    runFrames(30);
    record().setMisses(3);
    runFrames(30);  // into the lose animation, the tune stopped
    ASSERT_EQ(world().music.mainLevel().state(), State::Unloaded);
    const size_t streamsBefore = headless::streams().size();
    pauseAndResume();
    runFrames(100);
    EXPECT_EQ(headless::streams().size(), streamsBefore) << "no tune during the animation";
    runFrames(50);  // to the next opening
    EXPECT_EQ(world().music.mainLevel().state(), State::Unloaded);
    if (lives == 1) {
      EXPECT_EQ(flow().mode(), GameFlow::Mode::GameOver);
      runWhile(GameFlow::Mode::GameOver);
      for (int i = 0; i < 300; ++i) flow().runFrame();
      for (const auto& stream : headless::streams())
        EXPECT_NE(stream.stopTicks, -1) << "every stream of the game is stopped";
    } else {
      runThroughOpening();
      EXPECT_EQ(world().music.mainLevel().state(), State::Playing) << "the next day's tune";
      flow().leaveGame();
    }
  }
}

class GameOverMusicTest : public GameMusicTest {
 protected:
  // Plays until the opening finds no lives left, and returns the time the
  // game-over frame began.
  double reachGameOver() {
    runThroughOpening();
    record().setLives(1);
    record().brisel().startLoseSequence();
    runFrames(149);
    const double start = headless::nowSeconds();
    runFrames(1);
    EXPECT_EQ(flow().mode(), GameFlow::Mode::GameOver);
    runWhile(GameFlow::Mode::GameOver);
    EXPECT_EQ(world().music.gameOver().state(), State::Unloaded) << "stopped with the screen";
    return start;
  }
};

TEST_F(GameOverMusicTest, TheJinglePlaysOutIntoSilenceAndStops) {
  const double start = reachGameOver();
  const auto& jingle = headless::streams().back();
  EXPECT_NEAR(double(jingle.startTicks) / headless::kTicksPerSecond, start, 0.001);
  const double stopped = double(jingle.stopTicks - jingle.startTicks) / headless::kTicksPerSecond;
  EXPECT_GT(stopped, 5.0) << "played out";
  EXPECT_LT(stopped, 5.5) << "stopped by itself soon after";
  EXPECT_EQ(jingle.lateFeeds, 0);
  const Decoded decoded =
      referenceDecode(readFileBytes(bakedDataDir() + "/" + data_files::kGameOverMusic));
  ASSERT_GE(jingle.pcm.size(), decoded.samples.size() * 2);
  const size_t last = headless::streams().size() - 1;
  EXPECT_TRUE(heard(last, decoded.samples.size()) == decoded.samples);
}

TEST_F(GameOverMusicTest, ALongerJingleIsFedEveryFrameAndCutAtSevenSeconds) {
  std::string dir = dataDirWithout({data_files::kGameOverMusic});
  Mp3Encoding tenSeconds;
  tenSeconds.seconds = 10;
  writeFile(dir + "/" + data_files::kGameOverMusic, encodeMp3(tenSeconds));
  ScopedWorkingDir longer(dir);
  reachGameOver();
  const auto& jingle = headless::streams().back();
  EXPECT_NEAR(jingle.feeds, 7 * 60, 1);
  EXPECT_EQ(jingle.lateFeeds, 0);
  EXPECT_NEAR(double(jingle.stopTicks - jingle.startTicks) / headless::kTicksPerSecond, 7.0,
              1.0 / 60 + 0.0005);
}

}  // namespace
