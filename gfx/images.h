// Loading the game's pictures. Every picture comes in through here, and the
// game library decodes only what has been read and checked first.
#pragma once

#include <allegro.h>

#include <cstddef>
#include <string>

#include "data/data_files.h"

// Loads a picture into the screen's pixel format. A file that cannot be read,
// is not a BMP the library decodes right, or is not of the size its role is
// drawn at throws "Error loading file: <path>: <reason>" (as a std::string,
// like every start-up failure) instead of leaving a null or broken image for
// the drawing code to trip over.
BITMAP* loadImage(const data_files::ImageFile& image);

// Decodes a picture already held in memory, as loadImage does with the bytes
// it reads, naming it `path` in the message.
BITMAP* decodeImage(const std::string& path, data_files::ImageRole role, const unsigned char* bytes,
                    size_t size);

// Destroys the image if there is one and leaves the pointer null.
void releaseImage(BITMAP*& image);
