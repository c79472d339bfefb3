#include "day/belt.h"

#include "gfx/sprite_bank.h"

namespace {

constexpr int kToyY = 192;
constexpr int kSpacing = 40;
// Toys come onto the belt just left of the screen, wholly out of sight.
constexpr int kEntryX = -Toy::kSize;
// The day from which the belt runs at double speed.
constexpr int kFastDay = 10;

constexpr int kTileY = 218;
constexpr int kTileWidth = 16;
constexpr int kTiles = 20;

std::unique_ptr<Toy> newToyAtEntry() {
  auto toy = std::make_unique<Toy>();
  toy->restock();
  toy->setPosition(kEntryX, kToyY);
  return toy;
}

// The x the toy ahead of an empty slot must show for the new toy, placed at
// the entry, to end up exactly one spacing behind it. Slot 0 has already
// moved this frame when slot 8 looks at it; every other slot looks at one
// that moves after it (one pixel, or two from day 10 on).
int refillTriggerX(int slot, bool fast) {
  if (slot == Belt::kSlots - 1) return kEntryX + kSpacing;
  return kEntryX + kSpacing - (fast ? 2 : 1);
}

}  // namespace

void Belt::fill() {
  for (int i = 0; i < kSlots; ++i) {
    slots_[i] = std::make_unique<Toy>();
    slots_[i]->restock();
    slots_[i]->setPosition(kSpacing * i, kToyY);
  }
}

void Belt::step(int dayNumber) {
  const bool fast = dayNumber >= kFastDay;
  for (int i = 0; i < kSlots; ++i) {
    Toy* toy = slots_[i].get();
    if (toy) {
      toy->advance();
      if (fast) toy->advance();
      if (!toy->onBelt()) {
        toy->restock();
        toy->setPosition(kEntryX, kToyY);
      }
      continue;
    }
    const Toy* ahead = slots_[(i + 1) % kSlots].get();
    if (ahead && ahead->x() == refillTriggerX(i, fast)) slots_[i] = newToyAtEntry();
  }

  // Every gap waits for the toy ahead of it, so a belt picked completely
  // clean would never fill again, for the rest of the run. Start the ring
  // again from one new toy; the other slots then refill behind it as usual.
  for (const auto& slot : slots_)
    if (slot) return;
  slots_[0] = newToyAtEntry();
}

void Belt::drawTiles(BITMAP* target, const SpriteBank& bank, int dayNumber) {
  frame_ += dayNumber >= kFastDay ? 2 : 1;
  // The phase restarts at 0 rather than wrapping, so from day 10 an odd phase
  // skips from 15 straight to 0. A phase outside the bank is never drawn.
  if (frame_ >= SpriteBank::kBeltFrames || frame_ < 0) frame_ = 0;
  for (int j = 0; j < kTiles; ++j)
    draw_sprite(target, bank.beltFrame(frame_), kTileWidth * j, kTileY);
}

void Belt::drawToys(BITMAP* target, const SpriteBank& bank) const {
  for (const auto& toy : slots_)
    if (toy) toy->draw(target, bank);
}

void Belt::clear() {
  for (auto& toy : slots_) toy.reset();
  frame_ = 0;
}
