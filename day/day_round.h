// One day in the shop, a 60 Hz frame at a time: the "Ready!" opening, play
// with its heads-up display, the third miss, and the "Game  Over" screen when
// an opening finds no lives left.
#pragma once

#include <string>

class DayRound {
 public:
  // One frame of the day round, drawn into the back buffer. The day ends
  // from outside, when the day clock sets time_up.
  void runDayFrame();
};

// The day's label: "Day" and the number, eight characters for days of up to
// four digits ("Day    1", "Day   10", "Day  100", "Day 1000").
std::string dayLabel(int day);
