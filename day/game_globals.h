// The shared counters and flags of the rounds of a running game.
#pragma once

// The current day, 1 for the first; days with day_number % 4 == 3 are bonus
// rounds.
extern int day_number;
// Toys sold in the current day.
extern int day_sales;
// Toys caught in the current bonus round.
extern int bonus_caught;
// The next frame of the round first shows its opening (or "Game  Over").
// The game flow raises it when it enters a round; the round lowers it when
// its opening is over, and raises it again when a life is lost.
extern bool day_intro_pending;
// Customers may arrive.
extern bool customers_enabled;

// True on the days that are bonus rounds.
inline bool isBonusDay(int day) { return day % 4 == 3; }

// Puts the game globals back to their start values.
void resetGameGlobals();
