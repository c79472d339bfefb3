// The four counter lanes and the customers in them.
#pragma once

#include <allegro.h>

#include <memory>

#include "day/customer.h"

class GameState;
class Mouse;
class SoundBank;
class SpriteBank;

constexpr int kLaneCount = 4;

// Null is an empty lane; resetting a lane deletes its customer.
extern std::unique_ptr<Customer> lanes[kLaneCount];

// One frame's chance of a new customer: one in 100 on days 1..7, 75 on days
// 8..14, 50 after, into a randomly drawn lane if that lane is free and no
// annoying kid is at the counter. The kid's arrival sets everybody else's
// patience to 300.
void customerArrival(int day, bool enabled);

// One frame of every customer in lane order, each followed by the leaving
// rule: a customer out of patience leaves angry while no toy is in flight,
// costing a miss and any toy in Brisel's hands.
void updateLanes(GameState& state, Mouse& mouse, SoundBank& sounds);

void drawCustomers(BITMAP* target, const SpriteBank& bank);

// Empties every lane.
void clearLanes();
