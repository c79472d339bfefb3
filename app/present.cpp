/*
 * Stretches the 320x240 back buffer to 640x480 and shows it; the three entry points differ only in
 * the retrace wait, screen acquisition and clearing.
 */
#include "app/present.h"

#include "app/shell.h"
#include "app/timers.h"
#include "platform/platform.h"

namespace {

void stretchAndShow() {
  stretch_blit(back_buffer, stretch_buffer, 0, 0, 320, 240, 0, 0, 640, 480);
  platform::showOnScreen(stretch_buffer);
}

}  // namespace

void presentFrame() {
  // Cleared first, so the caller's wait ends only at a tick after this present.
  frame_tick = false;
  platform::vsync();
  stretchAndShow();
  clear_bitmap(back_buffer);
}

void presentImmediately() {
  stretchAndShow();
  clear_bitmap(back_buffer);
}

void presentAcquired(bool clearAfter) {
  platform::acquireScreen();
  stretchAndShow();
  platform::releaseScreen();
  if (clearAfter) clear_bitmap(back_buffer);
}
