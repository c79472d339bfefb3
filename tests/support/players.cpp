/*
 * Scripted player input over the game flow: finds the lowest falling bonus toy and sets each
 * frame's pointer and buttons in the shop.
 */
#include "tests/support/players.h"

#include <cstdlib>

#include "app/game_flow.h"
#include "gfx/mouse.h"

const Toy* lowestFallingToy(GameFlow& flow, const std::function<bool(int)>& wanted) {
  const BonusRound& bonus = flow.bonus();
  const Toy* lowest = nullptr;
  for (int i = 0; i < bonus.released(); ++i) {
    const Toy* toy = bonus.toy(i);
    // Among released toys that pass `wanted` (an empty function passes all), keeps the largest y;
    // ties keep the earlier toy, and nullptr comes back when none qualifies.
    if (toy && (!wanted || wanted(i)) && (!lowest || toy->y() > lowest->y())) lowest = toy;
  }
  return lowest;
}

void simplePlayerInput(GameFlow& flow, const Mouse& mouse, int frame, int& x, int& y,
                       int& buttons) {
  const Brisel& brisel = flow.record().brisel();
  Belt& belt = flow.day().belt();
  Lanes& lanes = flow.day().lanes();
  // Standing still with no buttons is also what a held toy mid-throw gets; clicks follow frame %
  // 2.
  x = brisel.x() + 15;  // standing still
  y = 200;
  buttons = 0;
  const Toy* held = brisel.heldToy();
  if (mouse.swingMode()) {
    x = frame % 2 ? 300 : 20;
    y = 120;
  } else if (held && brisel.throwStep() < 0) {
    for (int lane = 0; lane < Lanes::kCount; ++lane) {
      const Customer* c = lanes.customer(lane);
      if (!c) continue;
      int price = c->isGirl() ? held->girlsPrice() : held->boysPrice();
      if (price > 0) {
        x = c->x() + 16;
        y = 66;
        buttons = frame % 2;
        break;
      }
    }
  } else if (!held) {
    int best = -1;
    for (int i = 0; i < Belt::kSlots; ++i) {
      const Toy* toy = belt.toy(i);
      if (toy && toy->x() > 0 && toy->x() < 280 &&
          (best < 0 ||
           std::abs(toy->x() - brisel.x()) < std::abs(belt.toy(best)->x() - brisel.x())))
        best = i;
    }
    if (best >= 0) {
      x = belt.toy(best)->x() + 20;
      buttons = 1;
    }
  }
}
