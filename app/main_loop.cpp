#include "app/main_loop.h"

#include <allegro.h>

#include "app/game_flow.h"
#include "platform/platform.h"
#include "stage/clocks.h"
#include "stage/present.h"

bool program_running = true;

namespace {

// A press of Escape or P has been acted on and the key is still held.
bool escape_latch = false;
bool pause_latch = false;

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
  // The pause ends on a new press of P, which is still held when play goes
  // on: the latch stays set.
  pauseGame();
}

void runMainLoopPass() {
  platform::pollKeyboard();
  handleEscapeKey();
  handlePauseKey();
  runCurrentScreen();
  presentFrame();
  // After a quit request no tick is waited for. The loop ends at once, unless
  // the game just ended with a high score: one more pass puts it in the table.
  if (platform::quitRequested()) {
    if (!new_high_score) program_running = false;
    return;
  }
  waitForFrameTick();
}

void resetMainLoop() {
  program_running = true;
  escape_latch = false;
  pause_latch = false;
}
