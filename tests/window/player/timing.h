// The player's sense of time: a steady clock in seconds, and waits in
// fractions of a second between looks at the screen and moves of the hand.
#pragma once

#include <unistd.h>

#include <chrono>

namespace player {

// Seconds on a steady clock, for deadlines and for the times in the logs.
inline double now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Sleeps for `seconds`.
inline void pause(double seconds) { usleep(static_cast<useconds_t>(seconds * 1e6)); }

}  // namespace player
