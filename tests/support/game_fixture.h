// The whole game on the headless platform, built as the main routine builds
// it from the baked data, and a day in the shop on top of it, started as a
// click on the title starts one.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "gfx/bitmap_font.h"
#include "tests/support/test_support.h"

class Brisel;
class Customer;
class Toy;

// The game built in the baked data's folder: the world, a fresh record, the
// title showing, an empty table, no frame clock running. The random
// generator is seeded with 1 just before the game takes its first draws
// (the belt's toys).
class GameFixture : public HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  Game& game() { return *game_; }
  World& world() { return game_->world(); }
  GameFlow& flow() { return game_->flow(); }
  GameState& record() { return game_->flow().record(); }
  Brisel& brisel();
  Belt& belt() { return game_->flow().day().belt(); }
  Lanes& lanes() { return game_->flow().day().lanes(); }
  HighScoreTable& table() { return game_->table(); }
  BITMAP* backBuffer() { return game_->world().canvas.backBuffer(); }

  // Whether the picture shows every pixel the game's font inks for `text`
  // in `colour` at (x, y).
  bool showsTextIn(BITMAP* picture, const std::string& text, int x, int y, FontColour colour);

  // A toy of the given kind in a belt slot at (x, 192).
  Toy* placeToy(int slot, int kind, int x);
  // A customer of the given kind waiting in a lane.
  Customer* placeCustomer(int lane, int kind, int patience = 900);

 private:
  std::unique_ptr<ScopedWorkingDir> cwd_;
  std::unique_ptr<Game> game_;
};

// Day 1 of a new game, its opening still to come, with the frame clock
// running. Frames run as passes of the main loop; input is scripted by
// frame; the state, the sounds and the frames are there to read.
class DayFixture : public GameFixture {
 protected:
  void SetUp() override;

  // From frame `frame` on, the pointer is at (x, y) with these buttons.
  void mouseFrom(int frame, int x, int y, int buttons = 0);
  // Runs `count` passes of the main loop: the keys, a frame of the current
  // mode, the present and the wait for the next tick.
  void runFrames(int count);
  // Runs passes until the mode is no longer `mode`, at most `limit` of them;
  // returns how many ran.
  int runWhile(GameFlow::Mode mode, int limit = 100000);
  // Runs the passes of the opening (or the bonus round's card) that is due
  // or showing, to its end: the round's first frame of play is drawn.
  void runThroughOpening();
  // Frames run so far.
  int frame() const { return frame_; }
  // The colour of a pixel of the last presented frame, in logical pixels.
  int shownPixel(int x, int y) const;
  // Whether the last frame shows every pixel the font inks for `text` in
  // `colour` at (x, y).
  bool shows(const std::string& text, int x, int y, FontColour colour);
  // Whether the last frame shows every opaque pixel of `image` at (x, y).
  bool showsImageAt(BITMAP* image, int x, int y) const;
  // The names of the samples played since `fromTicks`, in order.
  std::vector<std::string> soundsPlayed(int64_t fromTicks = 0) const;

 private:
  std::map<int, std::array<int, 3>> script_;
  int frame_ = 0;
};
