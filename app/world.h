// Everything the screens share, built in one place: the buffers and single
// pictures, the font, the sprite banks, the mouse, the music and the sounds,
// the game record, the belt and the lanes, and the start values of every
// shared counter and flag. The main routine builds it after the graphics mode is
// set and tears it down at shutdown; the tests build the same world.
#pragma once

// Builds the world from the data files in the working folder, with every
// shared value at its start value and the title's pictures loaded. The game
// library must be started and the colour depth set. An image that does not
// decode throws "Error loading file: <path>"; what was built so far stays
// for tearDownWorld to free.
void buildWorld();

// Frees whatever part of the world exists, in the order of shutdown, and
// puts every shared value back to its start value.
void tearDownWorld();
