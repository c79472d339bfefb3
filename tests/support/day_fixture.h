// A day in the shop on the headless platform: the game's real objects, built
// from the baked data, and a frame loop paced like the main loop's. Input is
// scripted by frame; the state, the sounds and the frames are there to read.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "day/customer.h"
#include "day/day_round.h"
#include "day/toy.h"
#include "gfx/bitmap_font.h"
#include "tests/support/test_support.h"

class DayFixture : public HeadlessTest {
 public:
  // What a simple player does in the shop: walks to the nearest toy and
  // picks it, picks a customer who pays for it, swings. Sets the pointer
  // and buttons for the next frame; `frame` alternates the clicks.
  static void simplePlayerInput(int frame, int& x, int& y, int& buttons);

 protected:
  void SetUp() override;
  void TearDown() override;

  // From frame `frame` on, the pointer is at (x, y) with these buttons.
  void mouseFrom(int frame, int x, int y, int buttons = 0);
  // Runs `count` frames of the day round, each presented and paced.
  void runFrames(int count);
  // Frames run so far.
  int frame() const { return frame_; }
  // The colour of a pixel of the last presented frame, in logical pixels.
  int shownPixel(int x, int y) const;
  // Whether the last frame shows `text` in `colour` at (x, y): every pixel
  // the font draws for it there, and nothing else in its cells.
  bool shows(const std::string& text, int x, int y, FontColour colour) const;
  // The names of the samples played since `fromTicks`, in order.
  std::vector<std::string> soundsPlayed(int64_t fromTicks = 0) const;

  // A toy of the given kind in a belt slot at (x, 192).
  static Toy* placeToy(int slot, int kind, int x);
  // A customer of the given kind waiting in a lane.
  static Customer* placeCustomer(int lane, int kind, int patience = 900);

  DayRound dayRound_;

 private:
  std::unique_ptr<ScopedWorkingDir> cwd_;
  std::map<int, std::array<int, 3>> script_;
  int frame_ = 0;
};
