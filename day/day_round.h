// One day in the shop, a 60 Hz frame at a time: the "Ready!" opening, play
// with its heads-up display, the third miss, and the "Game  Over" screen when
// an opening finds no lives left.
#pragma once

#include <string>

// What a frame of the day round ended with.
enum class DayResult {
  Playing,   // a frame of the day is drawn in the back buffer
  DayOver,   // the day's clock had run out: nothing was done or drawn
  GameOver,  // an opening found no lives left and "Game  Over" has been shown
};

class DayRound {
 public:
  // One frame of the day round, drawn into the back buffer. The day ends
  // from outside, when the day clock sets time_up; the frame after that
  // reports it and does nothing else.
  DayResult runDayFrame();
};

// The day's label: "Day" and the number, eight characters for days of up to
// four digits ("Day    1", "Day   10", "Day  100", "Day 1000").
std::string dayLabel(int day);
