// The two clocks of the game, run by the timer thread.
#pragma once

#include <atomic>

// Set 60 times a second; the main loop, the pause screen, the tallies and the
// name entry clear it when they present a frame and wait for it again.
extern std::atomic<bool> frame_tick;
// Frame ticks since the clocks were reset: how many frames a step of the
// game took, for the steps that hold the main loop for a while.
extern std::atomic<unsigned> frame_ticks;
// Time left in the current day, in hundredths of a second (6000 a day).
// Atomic so that the day's reset can never be lost to a decrement under way.
extern std::atomic<int> day_timer;
// Set when day_timer reaches exactly 0 (the bonus round sets it too).
extern std::atomic<bool> time_up;

// One period of each clock, in timer ticks.
extern const long kFramePeriod;  // 60 Hz
extern const long kDayPeriod;    // 10 Hz

// Sets frame_tick and wakes a main thread waiting for it.
void frame_timer_callback();
// Takes 10 from day_timer; sets time_up when that leaves exactly 0. It does
// not stop at zero: the clock runs on below it while it stays installed.
void day_timer_callback();

// The day clock: day_timer_callback installed at 10 Hz, or not. Starting it
// when it runs already starts its period afresh.
void startDayClock();
void stopDayClock();
bool dayClockRunning();

// Blocks until the next frame_tick. The caller clears frame_tick just before
// its present, so the tick it waits for comes after that present began.
void waitForFrameTick();

// Puts the clocks back to their start values: no tick, no day time, the day
// not over, the day clock taken for stopped.
void resetClocks();
