// The shared flags and counters of a running game.
#pragma once

// A game is running (a day or a bonus round) rather than the title.
extern bool in_game;
// The current day, 1 for the first; days with day_number % 4 == 3 are bonus
// rounds.
extern int day_number;
// Toys sold in the current day.
extern int day_sales;
// The next day-round frame first shows the intro (or "Game  Over").
extern bool day_intro_pending;
// Customers may arrive.
extern bool customers_enabled;
// The last game's earnings beat a stored high score; the name entry is due.
extern bool new_high_score;

// True on the days that are bonus rounds.
inline bool isBonusDay(int day) { return day % 4 == 3; }

// Puts the game globals back to their start values.
void resetGameGlobals();
