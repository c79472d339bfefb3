// Where the window tests look for the game's picture on the X server's
// screen. The script says where the game's window is, in GIZZWICK_GAME_RECT
// ("X Y WIDTH HEIGHT", screen pixels); without it the game fills the
// screen. The picture lies in that window as the game lays it out.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "platform/display_layout.h"

namespace window_tests {

// The picture's layout with its offset in screen pixels.
inline DisplayLayout gameLayoutOnScreen(int screenWidth, int screenHeight) {
  int x = 0, y = 0, width = screenWidth, height = screenHeight;
  if (const char* rect = std::getenv("GIZZWICK_GAME_RECT"))
    if (std::sscanf(rect, "%d %d %d %d", &x, &y, &width, &height) != 4) {
      x = y = 0;
      width = screenWidth;
      height = screenHeight;
    }
  DisplayLayout layout = layoutIn(width, height);
  layout.offsetX += x;
  layout.offsetY += y;
  return layout;
}

}  // namespace window_tests
