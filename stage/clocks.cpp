#include "stage/clocks.h"

#include "platform/platform.h"

std::atomic<bool> frame_tick{false};
std::atomic<int> day_timer{0};
std::atomic<bool> time_up{false};

const long kFramePeriod = BPS_TO_TIMER(60);
const long kDayPeriod = BPS_TO_TIMER(10);

void frame_timer_callback() {
  frame_tick = true;
  platform::wakeWaiters();
}

void day_timer_callback() {
  if (day_timer.fetch_sub(10) - 10 == 0) time_up = true;
}

void waitForFrameTick() { platform::waitUntil(frame_tick); }

void resetClocks() {
  frame_tick = false;
  day_timer = 0;
  time_up = false;
}
