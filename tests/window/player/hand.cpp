/*
 * Drives the X pointer for the player through the XTest extension. Positions are logical game
 * pixels; where converts the root pointer position to them and moveTo converts back to window
 * pixels before sending motion in steps. press and release send left-button events and keep down_
 * in step with what was sent, while flick and handFlick send only relative sideways motion.
 */
#include "tests/window/player/hand.h"

#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "platform/screen_size.h"
#include "tests/window/player/shot.h"
#include "tests/window/player/timing.h"

namespace player {

void Hand::where(int& x, int& y) const {
  Window root, child;
  int rootX = 0, rootY = 0, winX, winY;
  unsigned mask;
  XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &winX, &winY,
                &mask);
  const DisplayLayout layout = screenLayout(display_);
  x = logicalX(layout, rootX);
  y = logicalY(layout, rootY);
}

void Hand::moveTo(int x, int y, int maxSteps) {
  // The target is kept on the logical screen first.
  x = std::clamp(x, 0, kScreenWidth - 1);
  y = std::clamp(y, 0, kScreenHeight - 1);
  Window root, child;
  int fromX = 0, fromY = 0, winX, winY;
  unsigned mask;
  XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &fromX, &fromY, &winX, &winY,
                &mask);
  const DisplayLayout layout = screenLayout(display_);
  // Aims at the middle of the block of window pixels that one logical pixel covers: with scale 3
  // that is one pixel in.
  const int toX = windowX(layout, x) + layout.scale / 2,
            toY = windowY(layout, y) + layout.scale / 2;
  // Each step moves at most 8 window pixels along the longer axis: 20 pixels gives (20 + 7) / 8 =
  // 3 steps. Positions are divided by the full count, so a cut by maxSteps stops the pointer
  // short: 8 of 10 steps leaves it 80 per cent of the way.
  int steps = (std::max(std::abs(toX - fromX), std::abs(toY - fromY)) + 7) / 8;
  int taken = std::min(steps, maxSteps);
  for (int i = 1; i <= taken; ++i) {
    XTestFakeMotionEvent(display_, -1, fromX + (toX - fromX) * i / steps,
                         fromY + (toY - fromY) * i / steps, CurrentTime);
    XFlush(display_);
    pause(0.002);
  }
}

void Hand::press() {
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XFlush(display_);
  down_ = true;
}

void Hand::release() {
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XFlush(display_);
  down_ = false;
}

void Hand::click() {
  press();
  pause(0.05);
  release();
}

void Hand::flick(int dx) {
  for (int i = 0; i < 24; ++i) {
    // dx / 24 is integer division, so the remainder is dropped: dx 50 moves 48.
    XTestFakeRelativeMotionEvent(display_, dx / 24, 0, CurrentTime);
    XFlush(display_);
    usleep(250);
  }
}

void Hand::handFlick(int dx, int ms, int hz) {
  using Clock = std::chrono::steady_clock;
  // At least one report: 80 ms at 125 Hz gives 10 reports, 8000 microseconds apart.
  const int reports = std::max(1, ms * hz / 1000);
  const auto period = std::chrono::microseconds(ms * 1000 / reports);
  const auto start = Clock::now();
  int sent = 0;
  for (int i = 1; i <= reports; ++i) {
    // The distance a sin-squared speed covers by the i-th report.
    const double u = double(i) / reports;
    // u - sin(2πu)/(2π) has derivative 2 sin²(πu) and runs from 0 to 1, so the last report brings
    // the total to exactly dx; reports that add nothing are skipped.
    const int covered = int(std::lround(dx * (u - std::sin(2 * M_PI * u) / (2 * M_PI))));
    if (covered != sent) {
      XTestFakeRelativeMotionEvent(display_, covered - sent, 0, CurrentTime);
      XFlush(display_);
      sent = covered;
    }
    // Each report waits until its own time counted from start, so a late wake does not push back
    // the rest.
    std::this_thread::sleep_until(start + i * period);
  }
}

}  // namespace player
