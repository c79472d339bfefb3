#include "app/main_loop.h"

#include <allegro.h>

#include "app/game_flow.h"
#include "platform/platform.h"
#include "stage/clocks.h"
#include "stage/present.h"

bool program_running = true;

namespace {

// A press of Escape or P has been acted on and the key may still be held.
bool escape_latch = false;
bool pause_latch = false;

// Whether a key acts in this pass: a new press since the last pass, however
// short, or the key found down with no press of it taken yet. A held key
// acts once.
bool keyActs(int scancode, bool& latch) {
  bool pressed = platform::takeKeyPress(scancode);
  bool down = platform::keyDown(scancode);
  if (pressed || (down && !latch)) {
    latch = true;
    return true;
  }
  if (!down) latch = false;
  return false;
}

void dropKeyPresses() {
  while (platform::takeKeyPress(KEY_ESC)) {
  }
  while (platform::takeKeyPress(KEY_P)) {
  }
}

}  // namespace

void handleEscapeKey() {
  if (!keyActs(KEY_ESC, escape_latch)) return;
  // One press leaves a game; a second, separate press on the title quits.
  // When a name entry is due, the program quits after it, so the new score
  // is kept.
  if (in_game)
    leaveGame();
  else
    program_running = false;
}

void handlePauseKey() {
  if (!in_game) {
    // P means nothing on the title: its presses are dropped, not kept for
    // the next game.
    while (platform::takeKeyPress(KEY_P)) {
    }
    pause_latch = false;
    return;
  }
  // The pause ends on a new press of P, which may still be held when play
  // goes on: the latch stays set.
  if (keyActs(KEY_P, pause_latch)) pauseGame();
}

void runMainLoopPass() {
  platform::pollKeyboard();
  handleEscapeKey();
  const unsigned ticksBefore = frame_ticks;
  handlePauseKey();
  runCurrentScreen();
  // The pause, an opening, a tally, "Game  Over" and the name entry hold the
  // pass for many frames and read no keys meanwhile: a key tapped and let go
  // in that time is gone, and only a key still held acts in the next pass.
  if (frame_ticks - ticksBefore > 1) dropKeyPresses();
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
