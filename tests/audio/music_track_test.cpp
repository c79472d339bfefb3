// The music tracks: their three states, files that leave a track silent, a
// load over a loaded track, and the four tracks of the set with their files
// and loops.
#include "audio/music_track.h"

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "audio/music_set.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/support/mp3_files.h"
#include "tests/support/test_support.h"

namespace {

using State = MusicTrack::State;

class MusicTrackTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    headless::setTimeLimit(600);
    platform::installSound();
    dir_ = makeTempDir();
    cwd_ = std::make_unique<ScopedWorkingDir>(dir_);
    writeFile("./tune.mp3", encodeMp3({}));
  }
  void TearDown() override {
    cwd_.reset();
    HeadlessTest::TearDown();
  }
  std::string dir_;
  std::unique_ptr<ScopedWorkingDir> cwd_;
};

TEST_F(MusicTrackTest, GoesFromUnloadedToLoadedToPlayingAndBack) {
  MusicTrack track("tune.mp3", true);
  EXPECT_EQ(track.state(), State::Unloaded);
  track.playPoll();
  track.stop();
  EXPECT_EQ(track.state(), State::Unloaded) << "nothing to poll or stop";
  EXPECT_TRUE(headless::streams().empty());

  track.load();
  EXPECT_EQ(track.state(), State::Loaded);
  ASSERT_NE(track.stream(), nullptr);
  EXPECT_TRUE(headless::streams().empty()) << "nothing sounds until the first feed";

  track.playPoll();
  EXPECT_EQ(track.state(), State::Playing);
  ASSERT_EQ(headless::streams().size(), 1u);
  EXPECT_EQ(headless::streams()[0].pcm.size(), 2u * 4410 * 2 * 2) << "both buffers filled at once";
  headless::advance(110);  // one buffer played
  track.playPoll();
  EXPECT_EQ(headless::streams()[0].pcm.size(), 3u * 4410 * 2 * 2);
  EXPECT_EQ(headless::streams().size(), 1u) << "one stream for the whole play";

  track.stop();
  EXPECT_EQ(track.state(), State::Unloaded);
  EXPECT_EQ(track.stream(), nullptr);
  EXPECT_EQ(headless::streams()[0].stopTicks, headless::nowTicks());
  track.stop();  // the double throws on a stream stopped twice
  EXPECT_EQ(track.state(), State::Unloaded);
}

TEST_F(MusicTrackTest, ALoadOverALoadedTrackStopsTheOldStreamFirst) {
  MusicTrack track("tune.mp3", true);
  track.load();
  track.playPoll();
  headless::advance(300);
  track.load();
  EXPECT_EQ(headless::streams()[0].stopTicks, headless::nowTicks());
  EXPECT_EQ(track.state(), State::Loaded);
  track.playPoll();
  ASSERT_EQ(headless::streams().size(), 2u);
  EXPECT_EQ(headless::streams()[1].pcm, headless::streams()[0].pcm)
      << "the new stream starts from the first sample again";
}

// The game stops each tune when its screen ends; a stopped track that kept
// its file's room would hold every tune the game has played until it quits.
TEST_F(MusicTrackTest, StoppingGivesTheFilesMemoryBack) {
  struct stat file {};
  ASSERT_EQ(stat("tune.mp3", &file), 0);
  const size_t fileSize = size_t(file.st_size);
  MusicTrack track("tune.mp3", true);
  EXPECT_EQ(track.heldBytes(), 0u);
  track.load();
  EXPECT_EQ(track.heldBytes(), fileSize);
  track.playPoll();
  track.stop();
  EXPECT_EQ(track.heldBytes(), 0u) << "stopped while playing";
  track.load();
  track.stop();
  EXPECT_EQ(track.heldBytes(), 0u) << "stopped while loaded";
  track.load();
  track.load();
  EXPECT_EQ(track.heldBytes(), fileSize) << "a load over a loaded track holds one copy";

  writeFile("./bad.mp3", std::string(50000, 'x'));
  MusicTrack bad("bad.mp3", true);
  bad.load();
  EXPECT_EQ(bad.state(), State::Unloaded);
  EXPECT_EQ(bad.heldBytes(), 0u) << "a file that cannot play is not kept";
}

TEST_F(MusicTrackTest, AFileThatCannotPlayLeavesTheTrackSilent) {
  const struct {
    const char* name;
    std::function<void()> make;
  } kFiles[] = {
      {"missing", [] { unlink("bad.mp3"); }},
      {"empty", [] { writeFile("./bad.mp3", ""); }},
      {"not MP3", [] { writeFile("./bad.mp3", std::string(50000, 'x')); }},
      {"a folder", [] { mkdir("bad.mp3", 0700); }},
      // Good frames, but more than 32 MiB of them.
      {"too big",
       [] {
         std::string tune = encodeMp3({});
         writeFile("./bad.mp3", tune);
         ASSERT_EQ(truncate("bad.mp3", (32 << 20) + 1), 0);
       }},
  };
  for (const auto& file : kFiles) {
    SCOPED_TRACE(file.name);
    file.make();
    MusicTrack track("bad.mp3", true);
    track.load();
    EXPECT_EQ(track.state(), State::Unloaded);
    EXPECT_EQ(track.stream(), nullptr);
    track.playPoll();
    track.stop();
    EXPECT_TRUE(headless::streams().empty());
    rmdir("bad.mp3");
  }
  EXPECT_TRUE(headless::messages().empty());
}

TEST_F(MusicTrackTest, AFileOfExactlyTheLimitStillPlays) {
  // The tune, then zeros up to 32 MiB: the decoder reads the frames and
  // skips the rest.
  writeFile("./big.mp3", encodeMp3({}));
  ASSERT_EQ(truncate("big.mp3", 32 << 20), 0);
  MusicTrack track("big.mp3", false);
  track.load();
  EXPECT_EQ(track.state(), State::Loaded);
}

TEST_F(MusicTrackTest, WithoutASoundDeviceATrackPlaysSilently) {
  platform::removeSound();
  headless::setSoundDevice(false);
  platform::installSound();
  MusicTrack track("tune.mp3", true);
  track.load();
  track.playPoll();
  track.playPoll();
  EXPECT_EQ(track.state(), State::Playing);
  EXPECT_TRUE(headless::streams().empty());
  track.stop();
  EXPECT_EQ(track.state(), State::Unloaded);
  EXPECT_TRUE(headless::messages().empty());
}

TEST_F(MusicTrackTest, TheSetHoldsTheFourTracksWithTheirFilesAndLoops) {
  ScopedWorkingDir baked(bakedDataDir());
  MusicSet set;
  const struct {
    const char* name;
    MusicTrack& track;
    bool loops;
  } kTracks[] = {
      {"main level", set.mainLevel(), true},
      {"game over", set.gameOver(), false},
      {"bonus round", set.bonusRound(), true},
      {"high score", set.highScore(), true},
  };
  const struct {
    long samples;
  } kLengths[] = {{48 * 44100}, {5 * 44100}, {21818 * 441 / 10}, {17143 * 441 / 10}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(kTracks[i].name);
    MusicTrack& track = kTracks[i].track;
    EXPECT_EQ(track.state(), State::Unloaded);
    track.load();
    track.playPoll();
    ASSERT_EQ(headless::streams().size(), i + 1);
    // Played on past the tune's end: a looping track still sounds, the
    // jingle has stopped by itself.
    const double end = headless::nowSeconds() + kLengths[i].samples / 44100.0 + 1;
    while (headless::nowSeconds() < end) {
      headless::advance(10);
      track.playPoll();
    }
    EXPECT_EQ(track.stream()->isPlaying(), kTracks[i].loops);
    EXPECT_EQ(headless::streams()[i].lateFeeds, 0);
  }
  // The set's end stops the three still sounding.
}

}  // namespace
