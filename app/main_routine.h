// The whole life of the program: start-up, the main loop, shutdown.
#pragma once

// Runs the game with the random generator seeded from `seed`. Returns 0 after
// the player quits from the title, -1 after a start-up failure, which it
// reports as "Error running Gizzwick: <reason>".
int runGizzwick(unsigned seed);
