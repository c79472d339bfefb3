// The four counter lanes and the customers in them.
#pragma once

#include <allegro.h>

#include <memory>

#include "day/customer.h"

class GameState;
class Mouse;
class SoundBank;
class SpriteBank;

class Lanes {
 public:
  static constexpr int kCount = 4;

  // Every lane empty.
  Lanes() = default;
  Lanes(const Lanes&) = delete;
  Lanes& operator=(const Lanes&) = delete;

  // Null is an empty lane; resetting a lane deletes its customer.
  std::unique_ptr<Customer>& operator[](int lane) { return lanes_[lane]; }
  const Customer* customer(int lane) const { return lanes_[lane].get(); }

  // One frame's chance of a new customer: one in 100 on days 1..7, 75 on
  // days 8..14, 50 after, into a randomly drawn lane if that lane is free
  // and no annoying kid is at the counter. The kid's arrival sets everybody
  // else's patience to 300.
  void arrival(int day, bool enabled);

  // One frame of every customer in lane order, each followed by the leaving
  // rule: a customer out of patience leaves angry while no toy is in flight,
  // costing a miss and any toy in Brisel's hands.
  void update(GameState& state, Mouse& mouse, SoundBank& sounds);

  void draw(BITMAP* target, const SpriteBank& bank) const;

  // Empties every lane.
  void clear();

 private:
  bool kidAtCounter() const;
  // The kid upsets everybody: whatever they had left, they now have 300.
  void upsetTheOthers(int kidLane);

  std::unique_ptr<Customer> lanes_[kCount];
};
