// The back buffer every screen draws into, and the steps that show it:
// stretched to the window's size and copied to the screen.
#pragma once

#include <allegro.h>

#include <vector>

// The logical picture, kScreenWidth x kScreenHeight. The present step
// stretches it into the window-sized stretch buffer, copies the rows that
// changed to the screen and clears the back buffer, so drawing always starts
// from black. The stretch buffer keeps the picture last shown between
// presents.
extern BITMAP* back_buffer;
extern BITMAP* stretch_buffer;

// Creates both buffers, black; the next present sends the whole picture.
void createBuffers();
// Destroys whichever buffers exist and leaves the pointers null.
void releaseBuffers();

// Stretches a 16-bit picture to twice its size in each direction; `target`
// must be a 16-bit bitmap of exactly twice the size.
void doubleSize(BITMAP* source, BITMAP* target);

// The same stretch into a `target` that already holds a doubled picture (one
// that doubleSize or this made, or a picture of a single colour): writes
// the new one over it and sets `changed` to one flag per row of `target`,
// true for the rows whose pixels are now different.
void doubleChangedRows(BITMAP* source, BITMAP* target, std::vector<bool>& changed);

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
