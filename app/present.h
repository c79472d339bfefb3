// Showing the back buffer: stretched to 640x480 and copied to the screen.
#pragma once

#include <allegro.h>

// Stretches a 16-bit picture to twice its size in each direction; `target`
// must be a 16-bit bitmap of exactly twice the size.
void doubleSize(BITMAP* source, BITMAP* target);

// The paced present of the main loop, the pause screen and the tallies:
// clears frame_tick, waits for the retrace, shows the frame and clears the
// back buffer. The caller then waits for the next frame tick.
void presentFrame();

// Shows the frame at once, without the retrace wait, and clears the back
// buffer (the round intros and the game-over screen).
void presentImmediately();

// Shows the frame with the screen acquired around the copy (the start-up
// grid and the name entry); clears the back buffer only when asked.
void presentAcquired(bool clearAfter);
