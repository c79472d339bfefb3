#include "stage/clocks.h"

#include "platform/platform.h"

std::atomic<bool> frame_tick{false};
std::atomic<unsigned> frame_ticks{0};
std::atomic<int> day_timer{0};
std::atomic<bool> time_up{false};

const long kFramePeriod = BPS_TO_TIMER(60);
const long kDayPeriod = BPS_TO_TIMER(10);

void frame_timer_callback() {
  frame_tick = true;
  ++frame_ticks;
  platform::wakeWaiters();
}

void day_timer_callback() {
  if (day_timer.fetch_sub(10) - 10 == 0) time_up = true;
}

void waitForFrameTick() { platform::waitUntil(frame_tick); }

namespace {

bool day_clock_running = false;

}  // namespace

void startDayClock() {
  platform::installInt(day_timer_callback, kDayPeriod);
  day_clock_running = true;
}

void stopDayClock() {
  platform::removeInt(day_timer_callback);
  day_clock_running = false;
}

bool dayClockRunning() { return day_clock_running; }

void resetClocks() {
  frame_tick = false;
  frame_ticks = 0;
  day_timer = 0;
  time_up = false;
  day_clock_running = false;
}
