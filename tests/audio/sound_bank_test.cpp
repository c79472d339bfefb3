// The sound effects: which samples each play operation stops and starts, and
// that an effect whose file does not decode, or a machine without a sound
// device, leaves the game silent rather than broken.
#include "audio/sound_bank.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/support/test_support.h"

namespace {

using Kind = headless::SoundEvent::Kind;

// One recorded sound event cut down to its kind and sample name, so a whole expected sequence can
// be compared with EXPECT_EQ; the event's ticks and loop flag are checked on their own where
// needed.
struct Step {
  Kind kind;
  std::string name;
  bool operator==(const Step& o) const { return kind == o.kind && name == o.name; }
};

// Lets gtest print a Step when a comparison fails; any kind other than Play prints as "Stop".
std::ostream& operator<<(std::ostream& os, const Step& s) {
  return os << (s.kind == headless::SoundEvent::Play ? "Play " : "Stop ") << s.name;
}

constexpr Kind Play = headless::SoundEvent::Play;
constexpr Kind Stop = headless::SoundEvent::Stop;

// The events recorded since the index `from`.
std::vector<Step> stepsSince(size_t from) {
  std::vector<Step> steps;
  const auto& events = headless::soundEvents();
  // Copies every event from index `from` to the end, so a `from` equal to the current count gives
  // an empty vector and the caller sees only what one call added.
  for (size_t i = from; i < events.size(); ++i) steps.push_back({events[i].kind, events[i].name});
  return steps;
}

using PlayOperation = void (SoundBank::*)();

// Pairs a label for failure messages with a member pointer, so a loop can call each play operation
// on the same bank.
struct Operation {
  const char* label;
  PlayOperation play;
};

// The nine play operations, called in turn by the tests that drive every operation on one bank.
const Operation kOperations[] = {
    {"playThrown", &SoundBank::playThrown},
    {"playToy", &SoundBank::playToy},
    {"playCustomer", &SoundBank::playCustomer},
    {"playMiss", &SoundBank::playMiss},
    {"playCry", &SoundBank::playCry},
    {"playScore", &SoundBank::playScore},
    {"playExtraLife", &SoundBank::playExtraLife},
    {"playAddingPoint", &SoundBank::playAddingPoint},
    {"playLevelComplete", &SoundBank::playLevelComplete},
};

class SoundBankTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    platform::installSound();
  }
  // Resets the working directory before the base teardown runs.
  void TearDown() override {
    cwd_.reset();
    HeadlessTest::TearDown();
  }
  // Changes the working directory for the rest of the test; each call replaces the directory set
  // by the previous one.
  void runIn(const std::string& dir) { cwd_ = std::make_unique<ScopedWorkingDir>(dir); }

  std::unique_ptr<ScopedWorkingDir> cwd_;
};

// Each operation stops its own sample and then plays it; playMiss and playCry stop both cry and
// miss first, cry before miss.
TEST_F(SoundBankTest, EachOperationRestartsItsOwnEffect) {
  runIn(bakedDataDir());
  SoundBank bank;
  struct Case {
    PlayOperation play;
    std::vector<Step> steps;
  } cases[] = {
      {&SoundBank::playThrown, {{Stop, "sound/thrown.wav"}, {Play, "sound/thrown.wav"}}},
      {&SoundBank::playToy, {{Stop, "sound/toy.wav"}, {Play, "sound/toy.wav"}}},
      {&SoundBank::playCustomer, {{Stop, "sound/customer.wav"}, {Play, "sound/customer.wav"}}},
      {&SoundBank::playMiss,
       {{Stop, "sound/cry.wav"}, {Stop, "sound/miss.wav"}, {Play, "sound/miss.wav"}}},
      {&SoundBank::playCry,
       {{Stop, "sound/cry.wav"}, {Stop, "sound/miss.wav"}, {Play, "sound/cry.wav"}}},
      {&SoundBank::playScore, {{Stop, "sound/score.wav"}, {Play, "sound/score.wav"}}},
      {&SoundBank::playExtraLife, {{Stop, "sound/extralife.wav"}, {Play, "sound/extralife.wav"}}},
      {&SoundBank::playAddingPoint,
       {{Stop, "sound/addingpoint.wav"}, {Play, "sound/addingpoint.wav"}}},
      {&SoundBank::playLevelComplete,
       {{Stop, "sound/levelcomplete.wav"}, {Play, "sound/levelcomplete.wav"}}},
  };
  for (const Case& c : cases) {
    // Moves the clock on so that each case's events carry a new tick, and the ticks check below
    // tells them apart from the previous case's.
    headless::advance(100);
    size_t from = headless::soundEvents().size();
    (bank.*c.play)();
    EXPECT_EQ(stepsSince(from), c.steps);
    for (size_t i = from; i < headless::soundEvents().size(); ++i) {
      EXPECT_EQ(headless::soundEvents()[i].ticks, headless::nowTicks());
      EXPECT_FALSE(headless::soundEvents()[i].loop) << "effects play once";
    }
  }
}

TEST_F(SoundBankTest, RepeatedEventRestartsTheEffectAndDifferentEffectsBothSound) {
  runIn(bakedDataDir());
  SoundBank bank;
  // Two catches in two frames, then a throw that crosses the extra-life line.
  bank.playScore();
  headless::advance(17);
  bank.playScore();
  bank.playExtraLife();
  bank.playScore();
  std::vector<Step> expected = {
      {Stop, "sound/score.wav"}, {Play, "sound/score.wav"},     {Stop, "sound/score.wav"},
      {Play, "sound/score.wav"}, {Stop, "sound/extralife.wav"}, {Play, "sound/extralife.wav"},
      {Stop, "sound/score.wav"}, {Play, "sound/score.wav"},
  };
  EXPECT_EQ(stepsSince(0), expected);
}

TEST_F(SoundBankTest, MissAndCryCutEachOtherOff) {
  runIn(bakedDataDir());
  SoundBank bank;
  bank.playCry();
  bank.playMiss();
  bank.playCry();
  // Every start of one of the two comes after a stop of the other that
  // follows the other's last start.
  const auto& events = headless::soundEvents();
  // Three calls, each giving three events (two Stops and a Play), make nine.
  ASSERT_EQ(events.size(), 9u);
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i].kind != Play) continue;
    std::string other = events[i].name == "sound/cry.wav" ? "sound/miss.wav" : "sound/cry.wav";
    // Both stay -1 when the other sample has no events yet. For example, at event 8 (Play cry) the
    // miss events are Stop 1, Stop 4, Play 5 and Stop 7, so lastStop 7 is greater than lastPlay 5.
    int lastPlay = -1, lastStop = -1;
    for (size_t j = 0; j < i; ++j) {
      if (events[j].name != other) continue;
      (events[j].kind == Play ? lastPlay : lastStop) = int(j);
    }
    EXPECT_GT(lastStop, lastPlay) << "event " << i << " starts " << events[i].name << " while "
                                  << other << " may still sound";
  }
}

// The broken sample's own operation gives no event at all, not even its Stop. An operation that
// shares the broken sample drops only that sample's Stop and still plays its own.
TEST_F(SoundBankTest, AnEffectThatDoesNotDecodeStaysSilentWhileTheOthersPlay) {
  struct Case {
    const char* broken;
    PlayOperation silent;
    // What the operations that share a sample with the broken one still do.
    std::vector<Step> missSteps, crySteps;
  } cases[] = {
      {"sound/cry.wav",
       &SoundBank::playCry,
       {{Stop, "sound/miss.wav"}, {Play, "sound/miss.wav"}},
       {}},
      {"sound/miss.wav",
       &SoundBank::playMiss,
       {},
       {{Stop, "sound/cry.wav"}, {Play, "sound/cry.wav"}}},
      {"sound/levelcomplete.wav",
       &SoundBank::playLevelComplete,
       {{Stop, "sound/cry.wav"}, {Stop, "sound/miss.wav"}, {Play, "sound/miss.wav"}},
       {{Stop, "sound/cry.wav"}, {Stop, "sound/miss.wav"}, {Play, "sound/cry.wav"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.broken);
    // Each case starts with an empty event list and a sound setup of its own.
    headless::reset();
    platform::installSound();
    std::string dir = dataDirWithout({c.broken});
    // Writes bytes that do not decode under the removed sample's name.
    writeFile(dir + "/" + c.broken, "RIFX this is not a wave file");
    runIn(dir);
    auto bank = std::make_unique<SoundBank>();

    size_t from = headless::soundEvents().size();
    (bank.get()->*c.silent)();
    EXPECT_EQ(stepsSince(from), std::vector<Step>{});

    from = headless::soundEvents().size();
    bank->playMiss();
    EXPECT_EQ(stepsSince(from), c.missSteps);
    from = headless::soundEvents().size();
    bank->playCry();
    EXPECT_EQ(stepsSince(from), c.crySteps);

    // Every other operation must still give exactly two events and play a sample other than the
    // broken one.
    for (const Operation& op : kOperations) {
      if (op.play == c.silent || op.play == &SoundBank::playMiss || op.play == &SoundBank::playCry)
        continue;
      from = headless::soundEvents().size();
      (bank.get()->*op.play)();
      std::vector<Step> steps = stepsSince(from);
      ASSERT_EQ(steps.size(), 2u) << op.label;
      EXPECT_EQ(steps[1].kind, Play) << op.label;
      EXPECT_NE(steps[1].name, c.broken) << op.label;
    }
    // The bank goes first, then the working directory is restored, and only then is the folder
    // deleted.
    bank.reset();
    cwd_.reset();
    std::filesystem::remove_all(dir);
  }
}

TEST_F(SoundBankTest, WithoutASoundDeviceNothingSoundsAndNothingBreaks) {
  headless::reset();
  // The device is turned off before installSound, so the bank is built with no device.
  headless::setSoundDevice(false);
  platform::installSound();
  runIn(bakedDataDir());
  {
    SoundBank bank;
    for (const Operation& op : kOperations) (bank.*op.play)();
    for (const Operation& op : kOperations) (bank.*op.play)();
  }
  EXPECT_TRUE(headless::soundEvents().empty());
}

}  // namespace
