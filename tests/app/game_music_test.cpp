// The music through a game: the day's tune after "Ready!", fed every frame
// and stopped by the third miss, the tally, the pause and Escape; the
// game-over jingle fed on each of its 700 waits; nothing at the title.
#include <memory>
#include <string>
#include <vector>

#include "app/game_flow.h"
#include "audio/music_set.h"
#include "data/data_files.h"
#include "day/brisel.h"
#include "day/day_round.h"
#include "day/game_globals.h"
#include "day/game_state.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screens/title_sequence.h"
#include "stage/clocks.h"
#include "tests/support/mp3_files.h"
#include "tests/support/world_fixture.h"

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
    headless::setKey(KEY_P, true);
    headless::at(headless::nowSeconds() + 0.05, [] { headless::setKey(KEY_P, false); });
    headless::at(headless::nowSeconds() + 0.1, [] { headless::setKey(KEY_P, true); });
    ASSERT_TRUE(platform::takeKeyPress(KEY_P));
    pauseGame();
    headless::setKey(KEY_P, false);
  }
};

TEST_F(GameMusicTest, TheDaysTuneStartsAfterReadyAndIsFedEveryFrame) {
  const double start = headless::nowSeconds();
  runFrames(1);
  ASSERT_EQ(headless::streams().size(), 1u);
  const auto& stream = headless::streams()[0];
  EXPECT_NEAR(double(stream.startTicks) / headless::kTicksPerSecond - start, 1.5, 0.001);
  EXPECT_EQ(music_set->mainLevel().state(), State::Playing);
  headless::setMouse(130, 200);
  runFrames(600);
  EXPECT_EQ(stream.feeds, 601) << "once a frame";
  EXPECT_EQ(stream.lateFeeds, 0);
  EXPECT_EQ(stream.stopTicks, -1);
  const size_t tenSeconds = 10 * 44100 * 2;
  EXPECT_TRUE(heard(0, tenSeconds) == tuneStart(tenSeconds));
}

TEST_F(GameMusicTest, TheThirdMissStopsTheTuneAndTheNextOpeningStartsItAgain) {
  runFrames(60);
  game_state->setMisses(3);
  runFrames(1);
  const auto& first = headless::streams().at(0);
  EXPECT_EQ(first.stopTicks, headless::frames().back().ticks) << "stopped in that frame";
  EXPECT_EQ(music_set->mainLevel().state(), State::Unloaded);
  runFrames(210);  // the lose animation, the opening and a second of play
  ASSERT_EQ(headless::streams().size(), 2u);
  EXPECT_TRUE(heard(1, 44100) == tuneStart(44100)) << "from the first sample";
}

TEST_F(GameMusicTest, TheTallyStopsTheTuneAndPlaysNone) {
  runFrames(60);
  time_up = true;
  runFrames(1);  // the frame that closes the day runs the tally
  ASSERT_EQ(headless::streams().size(), 1u) << "the tally started no music";
  const double stopped = double(headless::streams()[0].stopTicks) / headless::kTicksPerSecond;
  EXPECT_GT(stopped, 0);
  EXPECT_LT(stopped, headless::frames().back().seconds() - 1) << "before the tally ran";
  EXPECT_EQ(day_number, 2);
  runFrames(1);  // day 2's opening
  EXPECT_EQ(headless::streams().size(), 2u);
}

TEST_F(GameMusicTest, APauseStopsTheTuneAndPlayRestartsItFromItsStart) {
  runFrames(120);
  pauseAndResume();
  const auto& first = headless::streams().at(0);
  EXPECT_NE(first.stopTicks, -1);
  EXPECT_LT(double(headless::nowTicks() - first.stopTicks) / headless::kTicksPerSecond, 0.2)
      << "stopped as the pause began";
  EXPECT_EQ(music_set->mainLevel().state(), State::Loaded);
  runFrames(60);
  ASSERT_EQ(headless::streams().size(), 2u);
  EXPECT_TRUE(heard(1, 44100) == tuneStart(44100));

  // A bonus day goes on with the bonus round's tune.
  day_number = 3;
  ASSERT_TRUE(isBonusDay(day_number));
  pauseAndResume();
  EXPECT_NE(headless::streams()[1].stopTicks, -1);
  EXPECT_EQ(music_set->mainLevel().state(), State::Unloaded);
  EXPECT_EQ(music_set->bonusRound().state(), State::Loaded);
}

TEST_F(GameMusicTest, EscapeStopsEveryTuneOfAGame) {
  runFrames(10);
  for (MusicTrack* track : {&music_set->bonusRound(), &music_set->gameOver()}) {
    track->load();
    track->playPoll();
  }
  ASSERT_EQ(headless::streams().size(), 3u);
  leaveGame();
  for (const auto& stream : headless::streams()) EXPECT_EQ(stream.stopTicks, headless::nowTicks());
  for (MusicTrack* track :
       {&music_set->mainLevel(), &music_set->bonusRound(), &music_set->gameOver()})
    EXPECT_EQ(track->state(), State::Unloaded);

  // The title plays nothing.
  for (int i = 0; i < 600; ++i) runCurrentScreen();
  EXPECT_EQ(headless::streams().size(), 3u);
}

class GameOverMusicTest : public GameMusicTest {
 protected:
  // Plays until the opening finds no lives left, and returns the time the
  // game-over frame began.
  double reachGameOver() {
    runFrames(1);
    game_state->setLives(1);
    game_state->brisel().startLoseSequence();
    runFrames(150);
    const double start = headless::nowSeconds();
    DayRound round;
    EXPECT_EQ(round.runDayFrame(), DayResult::GameOver);
    EXPECT_EQ(music_set->gameOver().state(), State::Unloaded) << "stopped after the waits";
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

TEST_F(GameOverMusicTest, ALongerJingleIsFedSevenHundredTimesAndCut) {
  std::string dir = dataDirWithout({data_files::kGameOverMusic});
  Mp3Encoding tenSeconds;
  tenSeconds.seconds = 10;
  writeFile(dir + "/" + data_files::kGameOverMusic, encodeMp3(tenSeconds));
  ScopedWorkingDir longer(dir);
  reachGameOver();
  const auto& jingle = headless::streams().back();
  EXPECT_EQ(jingle.feeds, 700);
  EXPECT_EQ(jingle.lateFeeds, 0);
  EXPECT_NEAR(double(jingle.stopTicks - jingle.startTicks) / headless::kTicksPerSecond, 7.0, 0.001);
}

}  // namespace
