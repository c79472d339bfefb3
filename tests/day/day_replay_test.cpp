// A golden-master replay of one day in the shop: the seed and the mouse,
// frame by frame, played again headless; the digest holds the sounds heard,
// a hash of every 300th frame and the day's results.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "day/belt.h"
#include "day/customer.h"
#include "day/game_state.h"
#include "day/lanes.h"
#include "gfx/mouse.h"
#include "platform/headless.h"
#include "stage/clocks.h"
#include "tests/support/game_fixture.h"
#include "tests/support/players.h"
#include "tests/support/replay.h"

namespace {

class DayReplayTest : public DayFixture {
 protected:
  // Plays one day from the replay and returns its digest.
  std::string play(const Replay& replay) {
    srand(replay.seed);
    for (const auto& input : replay.inputs) mouseFrom(input.frame, input.x, input.y, input.buttons);
    std::ostringstream digest;
    headless::onPresent([&](const headless::Frame& f) {
      int n = int(headless::frames().size());
      if (n % 300 == 0) writeHashLine(digest, n, f.hash);
    });
    SoundLines sounds;
    while (!world().dayClock.timeUp() && frame() < 5100) {
      runFrames(1);
      sounds.write(digest, frame());
    }
    digest << "day over at frame " << frame() << ": earnings " << record().earnings() << ", sales "
           << record().daySales() << ", misses " << record().misses() << ", lives "
           << record().lives() << "\n";
    return digest.str();
  }
};

TEST_F(DayReplayTest, DayOne) {
  std::string digest = play(readReplay("day_one.replay"));
  expectDigest(digest, "day_one.expected");
}

// Records day_one.replay by letting a simple player play the day: walk to a
// toy, pick it, pick a customer who wants it, swing. Run by hand with
// --gtest_also_run_disabled_tests --gtest_filter='*RecordDayOne'.
TEST_F(DayReplayTest, DISABLED_RecordDayOne) {
  const unsigned seed = 20261212;
  srand(seed);
  std::ofstream out(replayPath("day_one.replay"));
  out << "# One day in the shop, played by a simple scripted player.\n"
      << "# seed, then: frame pointer-x pointer-y buttons (from that frame on)\n"
      << "seed " << seed << "\n";
  int last[3] = {-1, -1, -1};
  while (!world().dayClock.timeUp() && frame() < 5100) {
    int x, y, buttons;
    simplePlayerInput(flow(), world().mouse, frame(), x, y, buttons);
    if (x != last[0] || y != last[1] || buttons != last[2]) {
      out << frame() << " " << x << " " << y << " " << buttons << "\n";
      mouseFrom(frame(), x, y, buttons);
      last[0] = x, last[1] = y, last[2] = buttons;
    }
    runFrames(1);
  }
}

}  // namespace
