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

}  // namespace

void handleEscapeKey() {
  if (!keyActs(KEY_ESC, escape_latch)) return;
  // One press leaves a game; a second, separate press on the title quits.
  // The name entry is left only by its "END!": a press that comes as it is
  // due, made while "Game  Over" showed, does nothing.
  if (in_game)
    leaveGame();
  else if (!new_high_score)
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
  handlePauseKey();
  bool naming = !in_game && new_high_score;
  runCurrentScreen();
  // The name entry runs its own frames inside this pass and reads no keys:
  // an Escape pressed meanwhile is dropped rather than quitting from the
  // title, and one still held acts only when pressed again.
  if (naming) {
    while (platform::takeKeyPress(KEY_ESC)) {
    }
    escape_latch = true;
  }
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
