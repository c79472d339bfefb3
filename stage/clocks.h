// The two clocks of the game, ticked by the timer thread: the 60 Hz frame
// clock that paces the main loop and times the sequences that last a while,
// and the 10 Hz day clock that counts a day's sixty seconds down.
#pragma once

#include <allegro.h>

#include <atomic>

// One period of each clock, in timer ticks.
constexpr long kFramePeriod = BPS_TO_TIMER(60);
constexpr long kDayPeriod = BPS_TO_TIMER(10);

class FrameClock {
 public:
  FrameClock() = default;
  // Stops the clock: the timer thread must not tick a clock that is gone.
  ~FrameClock();
  FrameClock(const FrameClock&) = delete;
  FrameClock& operator=(const FrameClock&) = delete;

  // Starts ticking 60 times a second; stop() stops it.
  void start();
  void stop();

  // Forgets a tick that came since the last wait, so that the next wait is
  // for a tick after this moment: the main loop calls it just before its
  // present, and a slow frame is never caught up.
  void forgetTick();
  // Blocks until the next tick. Returns false at once, without a tick, when
  // a quit has been requested.
  bool waitForTick();

  // Ticks since the clock was made: the game's time in frames, counted
  // whether or not the main loop kept up.
  unsigned ticks() const { return ticks_.load(); }

 private:
  static void onTick(void* self);

  std::atomic<bool> tick_{false};
  std::atomic<unsigned> ticks_{0};
  bool running_ = false;
};

class DayClock {
 public:
  // A day lasts sixty seconds, in the clock's hundredths.
  static constexpr int kDayTime = 6000;

  DayClock() = default;
  ~DayClock();
  DayClock(const DayClock&) = delete;
  DayClock& operator=(const DayClock&) = delete;

  // Counting down, 10 hundredths ten times a second, or not. Starting it
  // while it runs changes nothing.
  void start();
  void stop();
  bool running() const { return running_; }

  // A full day on the clock, not over, whether the clock runs or not. Safe
  // against a count down under way on the timer thread.
  void startDay();
  // Time left in hundredths of a second. It runs on below zero while the
  // clock runs.
  int timeLeft() const { return left_.load(); }
  void setTimeLeft(int hundredths) { left_ = hundredths; }
  // Set once, when the count reaches exactly zero; the bonus round, which
  // ends by its own rule, sets it too when its last toy is gone.
  bool timeUp() const { return up_.load(); }
  void setTimeUp(bool up) { up_ = up; }

 private:
  static void onTick(void* self);

  std::atomic<int> left_{0};
  std::atomic<bool> up_{false};
  bool running_ = false;
};

// The sequences that last a while (an opening, a tally, "Game  Over") are
// timed on the timer's own clock, in its ticks, and each step of one is
// taken in the frame whose sixtieth of a second its moment falls in.
// Timer ticks in `ms` milliseconds, whole ticks as the library counts its
// waits.
constexpr long ticksIn(long ms) { return ms * TIMERS_PER_SECOND / 1000; }
// The frame of a sequence, counted from its first one (0), in which the
// moment `ticks` after its start falls.
constexpr unsigned frameOf(long ticks) { return unsigned(ticks / kFramePeriod); }
