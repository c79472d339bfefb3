// Golden-master replays: a recorded session (a seed and the input, frame by
// frame, in a small text file under tests/replays) is played again headless,
// and a plain-text digest of what happened is compared with the one checked
// in beside it. A change of behaviour shows as a readable diff; an intended
// one updates the expected file in the same commit (GIZZWICK_UPDATE_REPLAYS=1
// rewrites it).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct Replay {
  // The input from `frame` on, until the next line.
  struct Input {
    int frame = 0, x = 0, y = 0, buttons = 0, escape = 0;
  };
  unsigned seed = 1;
  std::vector<Input> inputs;
};

// The path of a recorded replay or its expected digest under tests/replays.
std::string replayPath(const std::string& name);

// Reads tests/replays/`name`: '#' comment lines, a "seed N" line, then one
// line for each change of input, "frame x y buttons", with " escape" after
// it in the recordings of whole runs.
Replay readReplay(const std::string& name);

// Compares a replay's digest with the expected one checked in as `name`;
// with GIZZWICK_UPDATE_REPLAYS set, rewrites that file first.
void expectDigest(const std::string& digest, const std::string& name);

// The digest's lines for what was heard: "frame N sound PATH" for each
// sample played since the last call.
class SoundLines {
 public:
  void write(std::ostream& digest, int frame);

 private:
  size_t heard_ = 0;
};

// The digest's line for a frame's picture: "frame N hash H".
void writeHashLine(std::ostream& digest, int frame, uint64_t hash);
