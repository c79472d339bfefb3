/*
 * Picks each customer's kind with one rand() draw, moves its patience on once a frame, and chooses
 * its drawn image from that patience: image kind_ or kind_ + 7.
 */
#include "day/customer.h"

#include <cstdlib>

#include "gfx/sprite_bank.h"

Customer::Customer() : kind_(rand() % 7), isGirl_(isGirlKind(kind_)) {}

void Customer::update() {
  if (isAnnoyingKid()) {
    if (++patience_ >= 20) patience_ = 0;
  } else if (patience_ > 0) {
    --patience_;
  }
}

void Customer::draw(BITMAP* target, const SpriteBank& bank) const {
  if (!visible_) return;
  int image;
  if (isAnnoyingKid())
    image = patience_ < 10 ? kind_ : kind_ + 7;
  else
    image = patience_ >= 400 ? kind_ : kind_ + 7;
  draw_sprite(target, bank.customerImage(image), x(), kTop);
}

// Day 1 gives 900 and day 17 gives 900 - 40 * 16 = 260; every later day gives 220.
int patienceForDay(int day) { return day <= 17 ? 900 - 40 * (day - 1) : 220; }
