/*
 * Places the logical picture in a window at a whole-number scale, with the leftover space split
 * evenly on both sides, and maps pixels both ways between window and picture with that same scale
 * and offset.
 */
#include "platform/display_layout.h"

#include <algorithm>

namespace {

// The logical pixel of a window coordinate along one axis: a division that
// rounds down for the bar before the picture too, then clamped.
int toLogical(int window, int offset, int scale, int size) {
  const int from = window - offset;
  // C++ division truncates toward zero, so a negative distance is rounded down by hand: offset 10,
  // scale 2 and window 7 give from -3 and cell -2, clamped to 0.
  const int cell = from >= 0 ? from / scale : -((-from + scale - 1) / scale);
  return std::clamp(cell, 0, size - 1);
}

}  // namespace

bool DisplayLayout::operator==(const DisplayLayout& other) const {
  return width == other.width && height == other.height && scale == other.scale &&
         offsetX == other.offsetX && offsetY == other.offsetY;
}

int largestScale(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  return std::min(width / kScreenWidth, height / kScreenHeight);
}

DisplayLayout layoutIn(int width, int height, int scale) {
  DisplayLayout layout;
  layout.width = std::max(width, 1);
  layout.height = std::max(height, 1);
  const int largest = largestScale(width, height);
  // A scale that fits is kept, anything else falls back to the largest fit, and never below 1: an
  // 800x600 window asked for 3 gets 2, with offsets 80 and 60.
  layout.scale = scale > 0 && scale <= largest ? scale : std::max(largest, 1);
  layout.offsetX = (layout.width - kScreenWidth * layout.scale) / 2;
  layout.offsetY = (layout.height - kScreenHeight * layout.scale) / 2;
  return layout;
}

DisplayLayout windowLayout(int scale) {
  return layoutIn(kScreenWidth * scale, kScreenHeight * scale, scale);
}

int logicalX(const DisplayLayout& layout, int windowX) {
  return toLogical(windowX, layout.offsetX, layout.scale, kScreenWidth);
}

int logicalY(const DisplayLayout& layout, int windowY) {
  return toLogical(windowY, layout.offsetY, layout.scale, kScreenHeight);
}

int windowX(const DisplayLayout& layout, int logicalX) {
  return layout.offsetX + layout.scale * logicalX;
}

int windowY(const DisplayLayout& layout, int logicalY) {
  return layout.offsetY + layout.scale * logicalY;
}
