// The hand on the mouse: it moves the X pointer and presses the left button
// through the X test extension, in small moves a few milliseconds apart, as
// a person's hand does.
#pragma once

#include <X11/Xlib.h>

namespace player {

class Hand {
 public:
  explicit Hand(Display* display) : display_(display) {}

  // Where the pointer is, in logical pixels.
  void where(int& x, int& y) const;

  // Moves the pointer towards logical (x, y) in steps of at most 8 window
  // pixels, 2 ms apart, at most `maxSteps` of them.
  void moveTo(int x, int y, int maxSteps = 1000);

  // The left button down, and up again; whether it is down.
  void press();
  void release();
  bool down() const { return down_; }

  // A click held for a few frames of the game.
  void click();

  // A flick of the mouse: `dx` window pixels sideways in 24 small moves
  // within a few milliseconds, as a quick hand sends them.
  void flick(int dx);

  // A flick as a hand makes it with a plain USB mouse: `dx` window pixels
  // in `ms` milliseconds, reported at `hz` reports a second, the speed
  // rising and falling smoothly (as sin squared) over the flick.
  void handFlick(int dx, int ms, int hz = 125);

 private:
  Display* display_;
  bool down_ = false;
};

}  // namespace player
