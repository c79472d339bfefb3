// The headless double's virtual clock and records, which every game test
// stands on.
#include <atomic>
#include <csignal>

#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/support/test_support.h"

namespace {

// A timer callback that notes the moment it fires in the list it is given.
void noteTime(void* list) {
  static_cast<std::vector<int64_t>*>(list)->push_back(headless::nowTicks());
}
void setFlag(void* flag) { *static_cast<std::atomic<bool>*>(flag) = true; }

class HeadlessDoubleTest : public HeadlessTest {
 protected:
  std::vector<int64_t> fired_a, fired_b;
  std::atomic<bool> flag{false};
};

TEST_F(HeadlessDoubleTest, RestFiresTimersAtTheirExactPeriods) {
  platform::installInt(noteTime, &fired_a, BPS_TO_TIMER(60));
  platform::installInt(noteTime, &fired_b, BPS_TO_TIMER(10));
  platform::rest(1000);
  // Whole periods of the library's timer fall a little short of a second.
  ASSERT_EQ(fired_a.size(), 60u);
  ASSERT_EQ(fired_b.size(), 10u);
  for (size_t i = 0; i < fired_a.size(); ++i) EXPECT_EQ(fired_a[i], int64_t(i + 1) * 19886);
  for (size_t i = 0; i < fired_b.size(); ++i) EXPECT_EQ(fired_b[i], int64_t(i + 1) * 119318);
  EXPECT_EQ(headless::nowTicks(), headless::kTicksPerSecond);
  platform::rest(16);
  EXPECT_EQ(fired_a.size(), 60u);
  platform::rest(1);
  EXPECT_EQ(fired_a.size(), 61u);
}

TEST_F(HeadlessDoubleTest, RemovingAndReinstallingATimer) {
  platform::installInt(noteTime, &fired_a, 1000);
  platform::installInt(noteTime, &fired_b, 1500);  // the same callback for another object
  platform::rest(1);                               // 1193 ticks: one firing
  platform::installInt(noteTime, &fired_a, 1000);  // installed again: keeps its phase
  headless::advance(1);
  EXPECT_EQ(fired_a, (std::vector<int64_t>{1000, 2000}));
  platform::removeInt(noteTime, &fired_a);
  EXPECT_FALSE(headless::timerInstalled(noteTime, &fired_a));
  EXPECT_TRUE(headless::timerInstalled(noteTime, &fired_b)) << "the other object's goes on";
  platform::rest(100);
  EXPECT_EQ(fired_a.size(), 2u);
  EXPECT_GT(fired_b.size(), 2u);
}

TEST_F(HeadlessDoubleTest, AWaitAdvancesToTheEventThatSetsTheFlag) {
  platform::installInt(setFlag, &flag, 5000);
  EXPECT_TRUE(platform::waitUntil(flag));
  EXPECT_EQ(headless::nowTicks(), 5000);
  flag = false;
  platform::removeInt(setFlag, &flag);
  headless::at(2.0, [this] { flag = true; });
  EXPECT_TRUE(platform::waitUntil(flag));
  EXPECT_DOUBLE_EQ(headless::nowSeconds(), 2.0);
  flag = false;
  EXPECT_THROW(platform::waitUntil(flag), std::logic_error) << "nothing can set it: no hang";
  headless::at(3.0, [] { headless::sendQuitSignal(SIGTERM); });
  EXPECT_FALSE(platform::waitUntil(flag)) << "a quit ends the wait, without the flag";
  EXPECT_DOUBLE_EQ(headless::nowSeconds(), 3.0);
}

// The double answers exactly the signals the real layer catches: each of
// them is a quit request that cuts a rest short, the first one counting;
// any other ends the program on the spot as it would for real.
TEST_F(HeadlessDoubleTest, OnlyTheCaughtSignalsRequestAQuit) {
  struct Case {
    int signal;
    bool quits;
  } cases[] = {
      {SIGTERM, true}, {SIGINT, true},   {SIGHUP, true},
      {SIGQUIT, true}, {SIGUSR1, false}, {SIGPIPE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signal);
    headless::reset();
    const int sent = c.signal;
    int endedWith = 0;
    headless::at(1.0, [sent, &endedWith] {
      try {
        headless::sendQuitSignal(sent);
      } catch (const headless::ProgramEnded& end) {
        endedWith = end.exitCode;
      }
    });
    platform::rest(3000);
    if (c.quits) {
      EXPECT_TRUE(platform::quitRequested());
      EXPECT_EQ(platform::quitSignal(), c.signal);
      EXPECT_DOUBLE_EQ(headless::nowSeconds(), 1.0) << "the rest ends at the signal";
      EXPECT_EQ(endedWith, 0);
      headless::sendQuitSignal(c.signal == SIGTERM ? SIGINT : SIGTERM);
      EXPECT_EQ(platform::quitSignal(), c.signal) << "the first signal is the one that counts";
    } else {
      EXPECT_FALSE(platform::quitRequested());
      EXPECT_EQ(endedWith, 128 + c.signal);
    }
  }
}

void countCall(void* calls) { ++*static_cast<int*>(calls); }

// As the real program, the double ends on a lost display from the library's
// start on, with or without a mode, and the hook runs when one is set; with
// the library put away there is no display to lose.
TEST_F(HeadlessDoubleTest, ALostDisplayEndsTheProgramFromTheLibrarysStart) {
  struct Case {
    const char* when;
    bool mode;
    bool hook;
    bool libraryPutAway;
    bool ends;
  } cases[] = {
      {"in the start-up, before a mode", false, false, false, true},
      {"in the start-up, a hook set", false, true, false, true},
      {"in play", true, true, false, true},
      {"after the library is put away", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    platform::exitLibrary();
    headless::reset();
    platform::initLibrary();
    if (c.mode) {
      ASSERT_TRUE(platform::showDisplay(platform::DisplayMode::Window, 2));
    }
    int calls = 0;
    if (c.hook) platform::onLostDisplay(countCall, &calls);
    if (c.libraryPutAway) platform::exitLibrary();
    int code = 0;
    try {
      headless::loseDisplay();
    } catch (const headless::ProgramEnded& end) {
      code = end.exitCode;
    }
    EXPECT_EQ(code, c.ends ? platform::kLostDisplayExitCode : 0);
    EXPECT_EQ(calls, c.hook && c.ends ? 1 : 0);
    platform::onLostDisplay(nullptr, nullptr);
    if (c.libraryPutAway) platform::initLibrary();
  }
}

TEST_F(HeadlessDoubleTest, TheTimeLimitStopsARunawayGame) {
  headless::setTimeLimit(1.0);
  EXPECT_THROW(platform::rest(2000), headless::TimeLimitExceeded);
}

TEST_F(HeadlessDoubleTest, SamplesAreRecordedByFileWhenThereIsADevice) {
  ScopedWorkingDir cwd(bakedDataDir());
  platform::installSound();
  SAMPLE* toy = platform::loadSample("sound/toy.wav");
  ASSERT_NE(toy, nullptr);
  platform::rest(100);
  platform::playSample(toy, 255, 128, 1000, false);
  platform::stopSample(toy);
  const auto& events = headless::soundEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, headless::SoundEvent::Play);
  EXPECT_EQ(events[0].name, "sound/toy.wav");
  EXPECT_EQ(events[0].ticks, headless::nowTicks());
  EXPECT_EQ(events[1].kind, headless::SoundEvent::Stop);

  platform::removeSound();
  headless::setSoundDevice(false);
  platform::installSound();
  platform::playSample(toy, 255, 128, 1000, false);
  EXPECT_EQ(events.size(), 2u) << "no device, nothing plays";
  EXPECT_EQ(platform::playAudioStream(1024, 16, true, 44100, 255, 128), nullptr);
  platform::destroySample(toy);
}

TEST_F(HeadlessDoubleTest, AudioStreamsHandOutBuffersAsTimePlaysThem) {
  platform::installSound();
  // 4410 samples a buffer at 44100 Hz: one buffer each 100 ms.
  AUDIOSTREAM* stream = platform::playAudioStream(4410, 16, true, 44100, 255, 128);
  ASSERT_NE(stream, nullptr);
  int handed = 0;
  auto fillAll = [&] {
    while (void* buffer = platform::getAudioStreamBuffer(stream)) {
      static_cast<uint16_t*>(buffer)[0] = uint16_t(handed++);
      platform::freeAudioStreamBuffer(stream);
    }
  };
  fillAll();
  EXPECT_EQ(handed, 2) << "two buffers queued before anything plays";
  platform::rest(250);
  fillAll();
  EXPECT_EQ(handed, 4);
  platform::stopAudioStream(stream);
  const auto& record = headless::streams().at(0);
  EXPECT_EQ(record.pcm.size(), 4u * 4410 * 2 * 2);
  EXPECT_EQ(record.pcm[3 * 4410 * 4], 3) << "buffers are kept in the order they were filled";
  EXPECT_EQ(record.stopTicks, headless::nowTicks());
}

}  // namespace

namespace {

TEST_F(HeadlessDoubleTest, AudioStreamsAreStrictAsTheLibraryIs) {
  platform::installSound();
  // Short buffers: the library puts several in each half of its sample.
  AUDIOSTREAM* stream = platform::playAudioStream(800, 16, false, 8000, 255, 128);
  ASSERT_NE(stream, nullptr);
  const auto& record = headless::streams().at(0);
  EXPECT_EQ(record.fragments, 3);
  EXPECT_EQ(stream->bufcount, 3);
  int handed = 0;
  auto fillAll = [&] {
    while (platform::getAudioStreamBuffer(stream)) {
      platform::freeAudioStreamBuffer(stream);
      ++handed;
    }
  };
  fillAll();
  EXPECT_EQ(handed, 6) << "both halves queued";
  platform::rest(250);  // two buffers played
  fillAll();
  EXPECT_EQ(handed, 8);
  EXPECT_EQ(record.lateFeeds, 0);
  platform::rest(1000);  // ten played, eight were queued
  fillAll();
  EXPECT_EQ(record.lateFeeds, 1);
  EXPECT_EQ(handed, 14) << "after a late feed the queue fills from empty";
  EXPECT_EQ(record.feeds, 3);
  EXPECT_THROW(platform::freeAudioStreamBuffer(stream), std::logic_error)
      << "a buffer freed that was not taken";

  platform::stopAudioStream(stream);
  EXPECT_THROW(platform::getAudioStreamBuffer(stream), std::logic_error);
  EXPECT_THROW(platform::stopAudioStream(stream), std::logic_error) << "stopped twice";
  EXPECT_THROW(platform::stopAudioStream(nullptr), std::logic_error);

  headless::failNextAudioStream();
  EXPECT_EQ(platform::playAudioStream(4410, 16, true, 44100, 255, 128), nullptr);
  AUDIOSTREAM* next = platform::playAudioStream(4410, 16, true, 44100, 255, 128);
  ASSERT_NE(next, nullptr) << "only one start fails";
  EXPECT_EQ(next->bufcount, 1);
  platform::stopAudioStream(next);
}

}  // namespace
