#include "day/brisel.h"

#include "audio/sound_bank.h"
#include "day/belt.h"
#include "day/customer.h"
#include "day/game_state.h"
#include "day/lanes.h"
#include "gfx/mouse.h"
#include "gfx/sprite_bank.h"

namespace {

constexpr int kLoseFrames = 150;
constexpr int kCryAt = 40;
constexpr int kFlightFrames = 20;

// Brisel's frames in the sprite bank.
enum BriselFrame {
  kForward = 0,
  kRight1 = 1,
  kLeft1 = 4,
  kHold = 14,
  kThrow1 = 15,
  kThrow2 = 16,
  kThrow3 = 17,
  kLose1 = 18,
  kLose2 = 19,
  kLose3 = 20,
  kLose4 = 21,
  // With the net, in the bonus round.
  kNetForward = 7,
  kNetRight1 = 8,
  kNetLeft1 = 11,
};

bool within(int v, int low, int size) { return low <= v && v < low + size; }

}  // namespace

void Brisel::startNewGame() {
  x_ = 120;
  y_ = 160;
  walkFrame_ = 0;
  loseTimer_ = -1;
  throwStep_ = -1;
  targetLane_ = -1;
  throwStartX_ = -1;
  throwStartY_ = -1;
  // A game left with Escape can leave a toy in her hands; it goes now rather
  // than being forgotten.
  heldToy_.reset();
}

void Brisel::endLoseSequence(GameState& record) {
  if (loseTimer_ < 0) return;
  loseTimer_ = -1;
  record.setLives(record.lives() - 1);
  record.setMisses(0);
}

void Brisel::updateDay(GameState& record, Belt& belt, Lanes& lanes, Mouse& mouse,
                       SoundBank& sounds) {
  if (loseTimer_ >= 0) {
    ++loseTimer_;
    if (loseTimer_ == kCryAt) sounds.playCry();
    if (loseTimer_ >= kLoseFrames) {
      endLoseSequence(record);
      record.setDayIntroPending(true);
    }
    return;
  }
  if (throwStep_ == -1 && !heldToy_) {
    walkAfter(mouse.x());
    if (mouse.leftButton()) pickToy(belt, mouse, sounds);
  } else if (throwStep_ == -1) {
    if (!mouse.swingMode()) {
      if (mouse.leftButton()) pickCustomer(lanes, mouse, sounds);
    } else if (mouse.swungX() || mouse.swungY()) {
      throwStep_ = 0;
      throwStartX_ = heldToy_->x();
      throwStartY_ = heldToy_->y();
      sounds.playThrown();
    }
  } else if (heldToy_) {
    flyToy(record, lanes, mouse, sounds);
  }
  // A day that ended with a toy in flight leaves the throw step running with
  // nothing held: nothing happens until the next day's opening cancels it.
}

void Brisel::walkAfter(int pointerX) {
  if (pointerX > x_ + 63)
    walkDir_ = 2;
  else if (pointerX > x_ + 20)
    walkDir_ = 1;
  else if (pointerX < x_ - 32)
    walkDir_ = -2;
  else if (pointerX < x_ + 10)
    walkDir_ = -1;
  else
    walkDir_ = 0;
  if (walkDir_ != 0) {
    ++walkFrame_;
    // Walking cycles over 24 frames, running over 16.
    bool running = walkDir_ == 2 || walkDir_ == -2;
    if (walkFrame_ >= 24 || (running && walkFrame_ >= 16)) walkFrame_ = 0;
  }
  x_ += 2 * walkDir_;
}

void Brisel::pickToy(Belt& belt, const Mouse& mouse, SoundBank& sounds) {
  int mx = mouse.x(), my = mouse.y();
  for (int i = 0; i < Belt::kSlots; ++i) {
    std::unique_ptr<Toy>& slot = belt[i];
    Toy* toy = slot.get();
    if (!toy) continue;
    bool underPointer = within(mx, toy->x(), 32) && within(my, toy->y(), 32);
    // Within 32 pixels of her on either side: she walks to a toy further off.
    bool inReach = toy->x() < x_ + 32 && toy->x() > x_ - 32;
    if (underPointer && inReach) {
      heldToy_ = std::move(slot);
      sounds.playToy();
      heldToy_->setPosition(x_, y_ - 32);
      heldToy_->setHeld(true);
      return;
    }
  }
}

void Brisel::pickCustomer(Lanes& lanes, Mouse& mouse, SoundBank& sounds) {
  int mx = mouse.x(), my = mouse.y();
  for (int lane = 0; lane < Lanes::kCount; ++lane) {
    const Customer* customer = lanes.customer(lane);
    if (!customer || customer->patience() < 0) continue;
    if (within(mx, customer->x(), 32) && within(my, Customer::kTop, 32)) {
      mouse.setSwingMode(true);
      targetLane_ = lane;
      sounds.playCustomer();
      return;
    }
  }
}

void Brisel::flyToy(GameState& record, Lanes& lanes, Mouse& mouse, SoundBank& sounds) {
  Customer* target = targetLane_ >= 0 ? lanes[targetLane_].get() : nullptr;
  if (!target) {
    // The customer went while the toy flew (never in play); drop the throw
    // rather than read a customer that is gone.
    throwStep_ = -1;
    heldToy_.reset();
    mouse.setSwingMode(false);
    return;
  }
  // The target cannot leave while the toy is on its way.
  if (target->patience() < 2) target->setPatience(2);

  double t = (throwStep_ + 1) / double(kFlightFrames);
  int toX = Customer::kLaneX[targetLane_], toY = Customer::kTop;
  heldToy_->setPosition(int(throwStartX_ + (toX - throwStartX_) * t),
                        int(throwStartY_ + (toY - throwStartY_) * t));
  if (++throwStep_ < kFlightFrames) return;

  // The toy lands: the customer pays the price for its gender, the kid the
  // boys' price twice; a price of 0 means the toy was not wanted.
  throwStep_ = -1;
  target->setVisible(false);
  int price = target->isGirl() ? heldToy_->girlsPrice() : heldToy_->boysPrice();
  record.setEarnings(record.earnings() + (target->isAnnoyingKid() ? 2 * price : price));
  record.applyExtraLifeRule(sounds);
  if (price != 0) {
    sounds.playScore();
    record.setDaySales(record.daySales() + 1);
  } else {
    record.setMisses(record.misses() + 1);
    sounds.playMiss();
  }
  heldToy_.reset();
  lanes[targetLane_].reset();
  targetLane_ = throwStartX_ = throwStartY_ = -1;
  mouse.setSwingMode(false);
}

int Brisel::walkingFrame(int standing, int firstRight, int firstLeft) const {
  if (walkDir_ == 0) return standing;
  // A walk cycle shows its first, second, third and second frame again, a
  // quarter of the cycle each.
  static const int kCycle[4] = {0, 1, 2, 1};
  bool running = walkDir_ == 2 || walkDir_ == -2;
  int quarter = walkFrame_ / (running ? 4 : 6);
  return (walkDir_ > 0 ? firstRight : firstLeft) + kCycle[quarter];
}

void Brisel::updateBonus(const Mouse& mouse) { walkAfter(mouse.x()); }

void Brisel::drawBonus(BITMAP* target, const SpriteBank& bank) const {
  draw_sprite(target, bank.briselFrame(walkingFrame(kNetForward, kNetRight1, kNetLeft1)), x_, y_);
}

void Brisel::drawDay(BITMAP* target, const SpriteBank& bank) const {
  int frame;
  if (loseTimer_ >= 0) {
    if (loseTimer_ < 20)
      frame = kLose1;
    else if (loseTimer_ < kCryAt)
      frame = kLose2;
    else
      frame = loseTimer_ % 30 < 15 ? kLose3 : kLose4;
  } else if (throwStep_ >= 0) {
    frame = throwStep_ < 4 ? kThrow1 : throwStep_ < 12 ? kThrow2 : kThrow3;
  } else if (heldToy_) {
    frame = kHold;
  } else {
    frame = walkingFrame(kForward, kRight1, kLeft1);
  }
  draw_sprite(target, bank.briselFrame(frame), x_, y_);
}
