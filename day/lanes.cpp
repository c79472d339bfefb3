#include "day/lanes.h"

#include <cstdlib>

#include "audio/sound_bank.h"
#include "day/game_state.h"
#include "gfx/mouse.h"

std::unique_ptr<Customer> lanes[kLaneCount];

namespace {

int arrivalDivisor(int day) { return day <= 7 ? 100 : day <= 14 ? 75 : 50; }

bool kidAtCounter() {
  for (const auto& customer : lanes)
    if (customer && customer->isAnnoyingKid()) return true;
  return false;
}

// The kid upsets everybody: whatever they had left, they now have 300.
void upsetTheOthers(int kidLane) {
  for (int lane = 0; lane < kLaneCount; ++lane)
    if (lane != kidLane && lanes[lane]) lanes[lane]->setPatience(300);
}

}  // namespace

void customerArrival(int day, bool enabled) {
  if (rand() % arrivalDivisor(day) != 1 || !enabled) return;
  if (kidAtCounter()) return;
  int lane = rand() % kLaneCount;
  if (lanes[lane]) return;
  auto customer = std::make_unique<Customer>();
  customer->setVisible(true);
  customer->setPatience(patienceForDay(day));
  customer->setLane(lane);
  bool kid = customer->isAnnoyingKid();
  lanes[lane] = std::move(customer);
  if (kid) upsetTheOthers(lane);
}

void updateLanes(GameState& state, Mouse& mouse, SoundBank& sounds) {
  for (auto& customer : lanes) {
    if (!customer) continue;
    customer->update();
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

void drawCustomers(BITMAP* target, const SpriteBank& bank) {
  for (const auto& customer : lanes)
    if (customer) customer->draw(target, bank);
}

void clearLanes() {
  for (auto& customer : lanes) customer.reset();
}
