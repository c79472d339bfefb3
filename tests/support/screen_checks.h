// Checks of what a picture shows, by its pixels: the back buffer, any memory
// bitmap, or a frame that reached the screen (read in logical pixels).
#pragma once

#include <allegro.h>

#include <functional>
#include <string>

#include "gfx/bitmap_font.h"
#include "platform/headless.h"

// The colour of the logical pixel (x, y) of some picture.
using PixelAt = std::function<int(int x, int y)>;
PixelAt pixelsOf(BITMAP* picture);
PixelAt pixelsOf(const headless::Frame& frame);

// Whether every pixel `font` inks for `text` at (x, y) in `colour` shows in
// the picture.
bool showsText(const BitmapFont& font, const PixelAt& picture, const std::string& text, int x,
               int y, FontColour colour);

// Whether every opaque pixel of `image` that falls on the screen shows in the
// picture with the image's top-left corner at (x, y).
bool showsImage(const PixelAt& picture, BITMAP* image, int x, int y);

// Pixels of rows y0..y1 in which the picture differs from `expected`.
int differences(const PixelAt& picture, BITMAP* expected, int y0 = 0, int y1 = 239);

// A black memory picture of the logical screen, freed at the end of scope.
struct Picture {
  Picture();
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  BITMAP* bitmap;
};
