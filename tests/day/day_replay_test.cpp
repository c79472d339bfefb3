// Golden-master replays: a recorded day (a seed and the mouse, frame by
// frame) is played again headless, and a plain-text digest of what happened
// (the sounds heard, a hash of every 300th frame, the day's results) is
// compared with the digest checked in beside it. A change of behaviour shows
// as a readable diff; an intended one updates the expected file in the same
// commit (run with GIZZWICK_UPDATE_REPLAYS=1 to rewrite it).
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/timers.h"
#include "day/belt.h"
#include "day/customer.h"
#include "day/game_globals.h"
#include "day/game_state.h"
#include "day/lanes.h"
#include "gfx/mouse.h"
#include "platform/headless.h"
#include "tests/support/day_fixture.h"

namespace {

struct Replay {
  unsigned seed = 1;
  struct Input {
    int frame, x, y, buttons;
  };
  std::vector<Input> inputs;
};

Replay readReplay(const std::string& path) {
  Replay replay;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    if (line.rfind("seed ", 0) == 0) {
      std::string word;
      fields >> word >> replay.seed;
      continue;
    }
    Replay::Input input{};
    fields >> input.frame >> input.x >> input.y >> input.buttons;
    replay.inputs.push_back(input);
  }
  return replay;
}

class DayReplayTest : public DayFixture {
 protected:
  // Plays one day from the replay and returns its digest.
  std::string play(const Replay& replay) {
    srand(replay.seed);
    for (const auto& input : replay.inputs) mouseFrom(input.frame, input.x, input.y, input.buttons);
    std::ostringstream digest;
    headless::onPresent([&](const headless::Frame& f) {
      int n = int(headless::frames().size());
      if (n % 300 == 0)
        digest << "frame " << n << " hash " << std::hex << f.hash << std::dec << "\n";
    });
    size_t heard = 0;
    while (!time_up && frame() < 5000) {
      runFrames(1);
      const auto& events = headless::soundEvents();
      for (; heard < events.size(); ++heard)
        if (events[heard].kind == headless::SoundEvent::Play)
          digest << "frame " << frame() << " sound " << events[heard].name << "\n";
    }
    digest << "day over at frame " << frame() << ": earnings " << game_state->earnings()
           << ", sales " << day_sales << ", misses " << game_state->misses() << ", lives "
           << game_state->lives() << "\n";
    return digest.str();
  }
};

TEST_F(DayReplayTest, DayOne) {
  std::string digest = play(readReplay(replayPath("day_one.replay")));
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
  while (!time_up && frame() < 5000) {
    int x, y, buttons;
    simplePlayerInput(frame(), x, y, buttons);
    if (x != last[0] || y != last[1] || buttons != last[2]) {
      out << frame() << " " << x << " " << y << " " << buttons << "\n";
      mouseFrom(frame(), x, y, buttons);
      last[0] = x, last[1] = y, last[2] = buttons;
    }
    runFrames(1);
  }
}

}  // namespace
