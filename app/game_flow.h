// Which screen runs in a pass of the main loop, the tallies that close a day
// or a bonus round, and the set-up of the next day.
#pragma once

// Runs the current screen for one pass: a frame of the title, of a day or of
// a bonus round, or a whole tally with the next day's set-up (which paces
// itself and takes seconds).
void runCurrentScreen();

// "Day  Complete!" over the shop, then $20 for each sale, one every 100 ms.
void runDayTally();
// "Day  Complete!" over the field, $2000 more for a perfect catch, then $20
// for each toy caught, one every 60 ms.
void runBonusTally();
// Moves the game on to the next day: a fresh clock, empty lanes, empty
// hands, and the background the new day needs.
void setUpNextDay(bool afterBonus);
