// Loading the game's pictures.
#pragma once

#include <allegro.h>

#include <string>

// Loads a BMP into the screen's pixel format. A file that opens but cannot be
// decoded ends start-up with "Error loading file: <path>" (thrown as a
// std::string, like every start-up failure) instead of leaving a null image
// for the drawing code to trip over.
BITMAP* loadImage(const std::string& path);

// Destroys the image if there is one and leaves the pointer null.
void releaseImage(BITMAP*& image);
