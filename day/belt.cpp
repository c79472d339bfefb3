#include "day/belt.h"

#include "gfx/sprite_bank.h"

std::unique_ptr<Toy> belt[kBeltSlots];
int belt_frame = 0;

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
  if (slot == kBeltSlots - 1) return kEntryX + kSpacing;
  return kEntryX + kSpacing - (fast ? 2 : 1);
}

}  // namespace

void fillBelt() {
  for (int i = 0; i < kBeltSlots; ++i) {
    belt[i] = std::make_unique<Toy>();
    belt[i]->restock();
    belt[i]->setPosition(kSpacing * i, kToyY);
  }
}

void stepBelt(int dayNumber) {
  const bool fast = dayNumber >= kFastDay;
  for (int i = 0; i < kBeltSlots; ++i) {
    Toy* toy = belt[i].get();
    if (toy) {
      toy->advance();
      if (fast) toy->advance();
      if (!toy->onBelt()) {
        toy->restock();
        toy->setPosition(kEntryX, kToyY);
      }
      continue;
    }
    const Toy* ahead = belt[(i + 1) % kBeltSlots].get();
    if (ahead && ahead->x() == refillTriggerX(i, fast)) belt[i] = newToyAtEntry();
  }

  // Every gap waits for the toy ahead of it, so a belt picked completely
  // clean would never fill again, for the rest of the run. Start the ring
  // again from one new toy; the other slots then refill behind it as usual.
  for (const auto& slot : belt)
    if (slot) return;
  belt[0] = newToyAtEntry();
}

void drawBelt(BITMAP* target, const SpriteBank& bank, int dayNumber) {
  belt_frame += dayNumber >= kFastDay ? 2 : 1;
  // The phase restarts at 0 rather than wrapping, so from day 10 an odd phase
  // skips from 15 straight to 0. A phase outside the bank is never drawn.
  if (belt_frame >= SpriteBank::kBeltFrames || belt_frame < 0) belt_frame = 0;
  for (int j = 0; j < kTiles; ++j)
    draw_sprite(target, bank.beltFrame(belt_frame), kTileWidth * j, kTileY);
}

void drawBeltToys(BITMAP* target, const SpriteBank& bank) {
  for (const auto& toy : belt)
    if (toy) toy->draw(target, bank);
}

void clearBelt() {
  for (auto& toy : belt) toy.reset();
  belt_frame = 0;
}
