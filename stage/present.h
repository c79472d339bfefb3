// The doubling of the present step: the 320x240 picture stretched to the
// window's size, and the rows that changed since the last picture found on
// the way.
#pragma once

#include <allegro.h>

#include <vector>

// Stretches a 16-bit picture to twice its size in each direction; `target`
// must be a 16-bit bitmap of exactly twice the size.
void doubleSize(BITMAP* source, BITMAP* target);

// The same stretch into a `target` that already holds a doubled picture (one
// that doubleSize or this made, or a picture of a single colour): writes
// the new one over it and sets `changed` to one flag per row of `target`,
// true for the rows whose pixels are now different.
void doubleChangedRows(BITMAP* source, BITMAP* target, std::vector<bool>& changed);
