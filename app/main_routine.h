// The whole life of the program: start-up, the main loop, shutdown.
#pragma once

// Runs the game with the random generator seeded from `seed`. Returns 0 after
// the player quits from the title, -1 after a start-up failure, which it
// reports as "Error running Gizzwick: <reason>". SIGTERM, SIGINT or SIGHUP
// end it as a quit does, the high scores saved, and it returns 128 + the
// signal's number, the code a shell gives a program the signal ended, so a
// script still sees that it was stopped.
int runGizzwick(unsigned seed);
