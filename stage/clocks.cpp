/*
 * Paces the game with two timer callbacks, each installed with its own clock as the argument.
 * Because of running_, start and stop do nothing when repeated, and each destructor calls stop. A
 * frame tick sets a flag and wakes any waiter, while a day tick takes ten hundredths off the time
 * left.
 */
#include "stage/clocks.h"

#include "platform/platform.h"

FrameClock::~FrameClock() { stop(); }

void FrameClock::start() {
  if (running_) return;
  platform::installInt(onTick, this, kFramePeriod);
  running_ = true;
}

void FrameClock::stop() {
  if (!running_) return;
  platform::removeInt(onTick, this);
  running_ = false;
}

void FrameClock::forgetTick() { tick_ = false; }

bool FrameClock::waitForTick() {
  if (!platform::waitUntil(tick_)) return false;
  tick_ = false;
  return true;
}

void FrameClock::onTick(void* self) {
  auto* clock = static_cast<FrameClock*>(self);
  clock->tick_ = true;
  ++clock->ticks_;
  platform::wakeWaiters();
}

DayClock::~DayClock() { stop(); }

void DayClock::start() {
  if (running_) return;
  platform::installInt(onTick, this, kDayPeriod);
  running_ = true;
}

void DayClock::stop() {
  if (!running_) return;
  platform::removeInt(onTick, this);
  running_ = false;
}

void DayClock::startDay() {
  left_ = kDayTime;
  up_ = false;
}

void DayClock::onTick(void* self) {
  auto* clock = static_cast<DayClock*>(self);
  // fetch_sub returns the old value, so up_ is set only by the tick that lands exactly on zero:
  // 6000 gets there after 600 ticks. A time left that is not a multiple of ten passes zero and
  // never sets it.
  if (clock->left_.fetch_sub(10) - 10 == 0) clock->up_ = true;
}
