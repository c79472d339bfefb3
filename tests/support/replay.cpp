/*
 * Reads recorded replays and builds their plain-text digests. readReplay turns a replay file into
 * a seed and a list of inputs. SoundLines and writeHashLine add digest lines as frames run.
 * expectDigest then compares the finished digest with the file checked in under tests/replays.
 */
#include "tests/support/replay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/headless.h"

std::string replayPath(const std::string& name) {
  return std::string(GIZZWICK_SOURCE_DIR) + "/tests/replays/" + name;
}

Replay readReplay(const std::string& name) {
  Replay replay;
  std::ifstream in(replayPath(name));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    // rfind at position 0 tests for the "seed " prefix; `word` takes the "seed" token so the
    // number lands in replay.seed.
    if (line.rfind("seed ", 0) == 0) {
      std::string word;
      fields >> word >> replay.seed;
      continue;
    }
    Replay::Input input;
    fields >> input.frame >> input.x >> input.y >> input.buttons;
    // Only recordings of whole runs carry a fifth field; without it, escape is 0.
    if (!(fields >> input.escape)) input.escape = 0;
    replay.inputs.push_back(input);
  }
  return replay;
}

void expectDigest(const std::string& digest, const std::string& name) {
  // The digest is written first and then read back, so in update mode the comparison below always
  // passes.
  if (std::getenv("GIZZWICK_UPDATE_REPLAYS")) std::ofstream(replayPath(name)) << digest;
  std::ifstream in(replayPath(name));
  std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(digest, expected) << "the replay's digest differs from " << name;
}

void SoundLines::write(std::ostream& digest, int frame) {
  const auto& events = headless::soundEvents();
  // heard_ is kept across calls, so each event is looked at once; events that are not plays are
  // stepped over but still counted.
  for (; heard_ < events.size(); ++heard_)
    if (events[heard_].kind == headless::SoundEvent::Play)
      digest << "frame " << frame << " sound " << events[heard_].name << "\n";
}

void writeHashLine(std::ostream& digest, int frame, uint64_t hash) {
  // The stream is put back to decimal so later frame numbers on it are not printed in hex.
  digest << "frame " << frame << " hash " << std::hex << hash << std::dec << "\n";
}
