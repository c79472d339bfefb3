/*
 * Keeps at most one customer per lane. arrival may place a new one in a random free lane, update
 * runs each customer and turns lost patience into misses, and clear empties every lane.
 */
#include "day/lanes.h"

#include <cstdlib>

#include "audio/sound_bank.h"
#include "day/game_state.h"
#include "gfx/mouse.h"

namespace {

// Day 5 gives 100, day 10 gives 75, and day 20 gives 50.
int arrivalDivisor(int day) { return day <= 7 ? 100 : day <= 14 ? 75 : 50; }

}  // namespace

bool Lanes::kidAtCounter() const {
  for (const auto& customer : lanes_)
    if (customer && customer->isAnnoyingKid()) return true;
  return false;
}

void Lanes::upsetTheOthers(int kidLane) {
  for (int lane = 0; lane < kCount; ++lane)
    if (lane != kidLane && lanes_[lane]) lanes_[lane]->setPatience(300);
}

void Lanes::arrival(int day, bool enabled) {
  // rand() is drawn before the flag is checked, so a disabled frame still takes one draw. The
  // second draw happens only when a customer can come.
  if (rand() % arrivalDivisor(day) != 1 || !enabled) return;
  if (kidAtCounter()) return;
  int lane = rand() % kCount;
  if (lanes_[lane]) return;
  auto customer = std::make_unique<Customer>();
  customer->setVisible(true);
  customer->setPatience(patienceForDay(day));
  customer->setLane(lane);
  bool kid = customer->isAnnoyingKid();
  lanes_[lane] = std::move(customer);
  if (kid) upsetTheOthers(lane);
}

void Lanes::update(GameState& state, Mouse& mouse, SoundBank& sounds) {
  for (auto& customer : lanes_) {
    if (!customer) continue;
    customer->update();
    // A kid never leaves through lost patience, and nobody leaves while a throw is under way.
    bool outOfPatience = customer->patience() == 0 && !customer->isAnnoyingKid();
    if (outOfPatience && state.brisel().throwStep() == -1) {
      customer.reset();
      state.setMisses(state.misses() + 1);
      sounds.playMiss();
      state.brisel().discardHeldToy();
      mouse.setSwingMode(false);
    }
  }
}

void Lanes::draw(BITMAP* target, const SpriteBank& bank) const {
  for (const auto& customer : lanes_)
    if (customer) customer->draw(target, bank);
}

void Lanes::clear() {
  for (auto& customer : lanes_) customer.reset();
}
