// The conveyor belt along the bottom of the shop: nine toy slots riding left
// to right in a ring, and the belt's own animated tiles.
#pragma once

#include <allegro.h>

#include <memory>

#include "day/toy.h"

class SpriteBank;

class Belt {
 public:
  static constexpr int kSlots = 9;

  // Empty slots, the tiles at phase 0.
  Belt() = default;
  Belt(const Belt&) = delete;
  Belt& operator=(const Belt&) = delete;

  // Slot i rides right behind slot i + 1, and slot 8 right behind slot 0. A
  // null slot is a gap left by a toy Brisel picked; resetting a slot deletes
  // its toy.
  std::unique_ptr<Toy>& operator[](int slot) { return slots_[slot]; }
  const Toy* toy(int slot) const { return slots_[slot].get(); }

  // The tiles' animation phase, 0..15 (the belt frame image index).
  int frame() const { return frame_; }
  void setFrame(int frame) { frame_ = frame; }

  // Start-up: a fresh random toy in every slot, 40 pixels apart from x 0.
  // Slot 8 starts at x 320, just off the screen, and comes round on the
  // first step.
  void fill();

  // One frame of belt movement for slots 0..8 in order. Toys ride one pixel
  // a frame, two from day 10 on; one that rides off the right edge comes
  // back at x -32 as a new random toy. A gap is refilled at x -32 once the
  // toy ahead of it is one spacing (40 pixels) on, so refilled toys keep the
  // belt's spacing. Every new or reused toy draws exactly one rand().
  void step(int dayNumber);

  // Advances the tiles' animation phase (twice as fast from day 10 on) and
  // draws the 20 tiles across the bottom of `target`.
  void drawTiles(BITMAP* target, const SpriteBank& bank, int dayNumber);

  // Draws the toys of slots 0..8; gaps are skipped.
  void drawToys(BITMAP* target, const SpriteBank& bank) const;

  // Deletes every toy on the belt and puts its tiles back to phase 0.
  void clear();

 private:
  std::unique_ptr<Toy> slots_[kSlots];
  int frame_ = 0;
};
