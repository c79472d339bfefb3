// The game's world on the headless platform, built from the baked data by
// the same function the main routine uses, and a day in the shop on top of
// it, started as a click on the title starts one.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "day/customer.h"
#include "day/toy.h"
#include "gfx/bitmap_font.h"
#include "tests/support/test_support.h"

class Brisel;

// The whole world built, the title's pictures loaded, no game running. The
// random generator is seeded with 1 just before the world takes its first
// draws (the belt's toys).
class WorldFixture : public HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  std::unique_ptr<ScopedWorkingDir> cwd_;
};

// Day 1 of a new game, its opening still to come, with the frame clock
// running. Frames run through the game flow, as the main loop runs them;
// input is scripted by frame; the state, the sounds and the frames are there
// to read.
class DayFixture : public WorldFixture {
 public:
  // What a simple player does in the shop: walks to the nearest toy and
  // picks it, picks a customer who pays for it, swings. Sets the pointer
  // and buttons for the next frame; `frame` alternates the clicks.
  static void simplePlayerInput(int frame, int& x, int& y, int& buttons);

  // The falling toy of the bonus round nearest the ground among the slots
  // `wanted` accepts (all of them if none is given), or null: the one a
  // player chasing the toys goes for.
  static const Toy* lowestFallingToy(const std::function<bool(int)>& wanted = nullptr);

 protected:
  void SetUp() override;

  // From frame `frame` on, the pointer is at (x, y) with these buttons.
  void mouseFrom(int frame, int x, int y, int buttons = 0);
  // Runs `count` passes of the game flow, each presented and paced.
  void runFrames(int count);
  // Frames run so far.
  int frame() const { return frame_; }
  // The colour of a pixel of the last presented frame, in logical pixels.
  int shownPixel(int x, int y) const;
  // Whether the last frame shows every pixel the font inks for `text` in
  // `colour` at (x, y).
  bool shows(const std::string& text, int x, int y, FontColour colour) const;
  // Whether the last frame shows every opaque pixel of `image` at (x, y).
  bool showsImageAt(BITMAP* image, int x, int y) const;
  // The names of the samples played since `fromTicks`, in order.
  std::vector<std::string> soundsPlayed(int64_t fromTicks = 0) const;

  static Brisel& brisel();
  // A toy of the given kind in a belt slot at (x, 192).
  static Toy* placeToy(int slot, int kind, int x);
  // A customer of the given kind waiting in a lane.
  static Customer* placeCustomer(int lane, int kind, int patience = 900);

 private:
  std::map<int, std::array<int, 3>> script_;
  int frame_ = 0;
};
