// The game's long-lived objects for a day in the shop, built from the baked
// data on the headless platform, for the tests and the benchmarks.
#pragma once

// Builds the buffers, pictures, font, sprite banks, mouse, sounds, game
// record, belt and lanes, and sets day 1 of a new game going as a click on
// the title would. The game library must be started and the working folder
// must hold the data files.
void buildShop();
// Frees everything buildShop made.
void teardownShop();
