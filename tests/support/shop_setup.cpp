/*
 * Builds and frees the game's global objects for a shop day without going through the main
 * routine. buildShop creates the buffers, images, font, sprite banks, mouse, sound bank and game
 * state. It then fills the belt after seeding rand with 1 and sets the globals for day 1.
 * teardownShop empties the belt and lanes, deletes each object and releases the images.
 */
#include "tests/support/shop_setup.h"

#include <cstdlib>

#include "app/images.h"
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

void buildShop() {
  platform::installSound();
  platform::setFullscreenMode();
  resetShellGlobals();
  resetGameGlobals();
  back_buffer = create_bitmap(320, 240);
  stretch_buffer = create_bitmap(640, 480);
  clear_bitmap(back_buffer);
  cursor_sprite = loadImage("cursor/cursor.bmp");
  fail_sprite = loadImage("sprites/etc/fail.bmp");
  life_sprite = loadImage("sprites/etc/life.bmp");
  shop_background = loadImage("bg/toystore.bmp");
  bitmap_font = new BitmapFont();
  sprite_bank = new SpriteBank();
  sprite_bank->loadBriselFrames();
  sprite_bank->loadToys();
  sprite_bank->loadCustomers();
  sprite_bank->loadBeltFrames();
  createGameMouse();
  sound_bank = new SoundBank();
  game_state = new GameState();
  // Seeding just before fillBelt gives the same belt toys on every build.
  srand(1);
  fillBelt();
  belt_frame = 0;
  clearLanes();

  // A game begins as a click on the title begins it.
  game_state->startNewGame();
  // These globals mirror the start of a day: its intro is still pending, customers may come, and
  // day_timer starts at 6000 with no sales yet.
  in_game = true;
  day_intro_pending = true;
  customers_enabled = true;
  day_number = 1;
  day_timer = 6000;
  time_up = false;
  day_sales = 0;
  frame_tick = false;
}

void teardownShop() {
  // Each pointer is set to null after deletion, so a later buildShop starts from empty globals
  // rather than freed ones.
  clearLanes();
  clearBelt();
  delete game_state;
  game_state = nullptr;
  delete sound_bank;
  sound_bank = nullptr;
  delete game_mouse;
  game_mouse = nullptr;
  delete sprite_bank;
  sprite_bank = nullptr;
  delete bitmap_font;
  bitmap_font = nullptr;
  // Every image global goes through releaseImage, including those buildShop itself does not load.
  for (BITMAP** image :
       {&cursor_sprite, &fail_sprite, &life_sprite, &shop_background, &field_background, &logo,
        &title_background, &stretch_buffer, &back_buffer})
    releaseImage(*image);
}
