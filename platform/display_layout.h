// Where the game's 320x240 picture lies in the window that shows it, and the
// one mapping between the window's pixels and the picture's. Every logical
// pixel is shown as a solid block of scale x scale window pixels, the
// picture centred, black around it. The real platform shows the picture and
// reads the pointer through this; the test double models it.
#pragma once

#include "platform/screen_size.h"

struct DisplayLayout {
  // The window's size, in its own pixels.
  int width = 2 * kScreenWidth;
  int height = 2 * kScreenHeight;
  // Window pixels per logical pixel, in each direction.
  int scale = 2;
  // The window pixel of the picture's top-left corner.
  int offsetX = 0;
  int offsetY = 0;

  bool operator==(const DisplayLayout& other) const;
};

// The swing of the mouse is counted in units of this many window pixels,
// whatever the scale: the travel of the hand that threw at 640x480 throws
// at every size and in a window.
constexpr int kSwingPixels = 2;

// The largest whole-number scale at which the picture fits in a width x
// height area; 0 when it does not fit even at 1.
int largestScale(int width, int height);

// The picture in a window of width x height: at `scale`, or at the largest
// that fits when `scale` is 0 or does not fit, centred; at least 1.
DisplayLayout layoutIn(int width, int height, int scale = 0);

// A window of exactly the picture at `scale`.
DisplayLayout windowLayout(int scale);

// The logical pixel under a window pixel, clamped to the picture: the black
// bars and anything beyond the window count as the nearest edge.
int logicalX(const DisplayLayout& layout, int windowX);
int logicalY(const DisplayLayout& layout, int windowY);

// The window pixel where a logical pixel's block begins: placing the pointer
// there puts it on that logical pixel.
int windowX(const DisplayLayout& layout, int logicalX);
int windowY(const DisplayLayout& layout, int logicalY);
