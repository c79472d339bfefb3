#include "app/main_loop.h"

#include "app/game_flow.h"
#include "app/images.h"
#include "app/present.h"
#include "app/shell.h"
#include "app/timers.h"
#include "day/game_globals.h"
#include "gfx/bitmap_font.h"
#include "platform/platform.h"

namespace {

// Leaving a game for the title: the title's pictures come back, the day's
// background goes, and the day clock stops.
void leaveGame() {
  in_game = false;
  loadTitleImages();
  if (isBonusDay(day_number))
    releaseImage(field_background);
  else
    releaseImage(shop_background);
  platform::removeInt(day_timer_callback);
}

// The pause screen: "Pause!" shown once, then nothing until a second,
// separate press of P. The keyboard is read once a frame, so the wait sleeps
// instead of spinning.
void pauseGame() {
  bool bonusDay = isBonusDay(day_number);
  // A bonus round is timed by its falling toys, so its clock keeps running.
  if (!bonusDay) platform::removeInt(day_timer_callback);
  clear_bitmap(back_buffer);
  bitmap_font->drawText(back_buffer, "Pause!", 136, 112, Yellow);
  presentFrame();
  for (;;) {
    waitForFrameTick();
    frame_tick = false;
    platform::pollKeyboard();
    if (!platform::keyDown(KEY_P)) {
      pause_latch = false;
    } else if (!pause_latch) {
      pause_latch = true;
      break;
    }
  }
  if (!bonusDay) platform::installInt(day_timer_callback, kDayPeriod);
}

}  // namespace

void handleEscapeKey() {
  if (!platform::keyDown(KEY_ESC)) {
    escape_latch = false;
    return;
  }
  if (escape_latch) return;
  escape_latch = true;
  // One press leaves a game; a second, separate press on the title quits.
  if (in_game)
    leaveGame();
  else
    program_running = false;
}

void handlePauseKey() {
  if (!in_game || !platform::keyDown(KEY_P)) {
    pause_latch = false;
    return;
  }
  if (pause_latch) return;
  pause_latch = true;
  pauseGame();
}

void runMainLoopPass() {
  platform::pollKeyboard();
  handleEscapeKey();
  handlePauseKey();
  runCurrentScreen();
  presentFrame();
  waitForFrameTick();
}
