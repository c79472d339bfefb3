#include "app/main_routine.h"

#include <cstdlib>
#include <string>

#include "app/data_file_check.h"
#include "app/images.h"
#include "app/main_loop.h"
#include "app/present.h"
#include "app/shell.h"
#include "app/timers.h"
#include "audio/sound_bank.h"
#include "day/belt.h"
#include "day/game_globals.h"
#include "day/game_state.h"
#include "day/lanes.h"
#include "gfx/bitmap_font.h"
#include "gfx/mouse.h"
#include "gfx/sprite_bank.h"
#include "platform/platform.h"
#include "screens/high_score_table.h"
#include "screens/title_sequence.h"

namespace {

// A white grid of 16-pixel cells, shown for a moment while nothing else
// happens. It stays in the back buffer, under the title's first frame.
void showStartUpGrid() {
  for (int i = 0; i < 20; ++i) {
    vline(back_buffer, 16 * i, 0, 239, -1);
    if (i < 15) hline(back_buffer, 0, 16 * i, 319, -1);
  }
  presentAcquired(false);
  platform::rest(1500);
}

void startUp() {
  platform::initLibrary();
  checkDataFiles();
  platform::setWindowTitle("Gizzwick starring Brisel");
  platform::installTimer();
  platform::reserveVoices(6, 1);
  platform::installSound();
  platform::installKeyboard();
  set_color_depth(16);
  set_color_conversion(COLORCONV_24_TO_16);
  if (!platform::setFullscreenMode())
    throw std::string("Couldn't initialize a 320x240 or 640x480 graphics mode.");

  // The game works in 320x240 logical pixels on the 640x480 screen.
  createGameMouse();

  back_buffer = create_bitmap(320, 240);
  stretch_buffer = create_bitmap(640, 480);
  clear_bitmap(back_buffer);

  cursor_sprite = loadImage("cursor/cursor.bmp");
  bitmap_font = new BitmapFont();
  showStartUpGrid();

  sprite_bank = new SpriteBank();
  sprite_bank->loadBriselFrames();

  game_state = new GameState();
  game_state->setPosition(120, 160);
  fillBelt();

  sprite_bank->loadToys();
  clearLanes();
  sprite_bank->loadCustomers();
  sprite_bank->loadBeltFrames();

  sound_bank = new SoundBank();

  customers_enabled = true;

  loadHighScores(high_scores, "hi.dat");

  fail_sprite = loadImage("sprites/etc/fail.bmp");
  life_sprite = loadImage("sprites/etc/life.bmp");
  logo = loadImage("sprites/etc/gizzwicklogo.bmp");
  title_background = loadImage("bg/briselbg.bmp");

  platform::installInt(frame_timer_callback, kFramePeriod);
}

// Frees every long-lived object that exists, in the order of shutdown. A
// start-up that failed halfway frees what it had made so far.
void releaseObjects() {
  if (sprite_bank) {
    sprite_bank->unloadBeltFrames();
    sprite_bank->unloadToys();
    sprite_bank->unloadBriselFrames();
    sprite_bank->unloadCustomers();
  }
  delete sound_bank;
  sound_bank = nullptr;
  delete sprite_bank;
  sprite_bank = nullptr;
  delete game_state;
  game_state = nullptr;

  clearLanes();
  clearBelt();
  delete bitmap_font;
  bitmap_font = nullptr;
  delete game_mouse;
  game_mouse = nullptr;

  releaseImage(logo);
  releaseImage(life_sprite);
  releaseImage(fail_sprite);
  releaseImage(cursor_sprite);
  // Whichever of the title and day backgrounds is loaded goes too.
  releaseImage(title_background);
  releaseImage(shop_background);
  releaseImage(field_background);
  releaseImage(stretch_buffer);
  releaseImage(back_buffer);
}

void shutDown() {
  saveHighScores(high_scores, "hi.dat");
  releaseObjects();
  platform::removeMouse();
  platform::removeSound();
  platform::removeInt(frame_timer_callback);
  platform::removeTimer();
  platform::exitLibrary();
}

}  // namespace

int runGizzwick(unsigned seed) {
  srand(seed);
  resetShellGlobals();
  resetGameGlobals();
  high_scores = HighScoreTable{};
  titleClock = 0;
  clickLatch = false;
  belt_frame = 0;
  frame_tick = false;
  day_timer = 0;
  time_up = false;
  try {
    startUp();
    while (program_running) runMainLoopPass();
    shutDown();
    return 0;
  } catch (const std::string& message) {
    if (platform::graphicsModeSet()) platform::setTextMode();
    platform::showMessage("Error running Gizzwick: " + message);
    releaseObjects();
    platform::exitLibrary();
    return -1;
  }
}
