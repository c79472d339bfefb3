/*
 * Holds the buffers, flags and pictures that the screens share, with helpers that reset them,
 * reload the title pictures and build the game mouse. The reset only sets the pointers to null and
 * frees nothing.
 */
#include "app/shell.h"

#include "app/images.h"
#include "gfx/mouse.h"
#include "platform/platform.h"

BITMAP* back_buffer = nullptr;
BITMAP* stretch_buffer = nullptr;
bool program_running = true;
int bonus_caught = 0;
bool escape_latch = false;
bool pause_latch = false;

BITMAP* cursor_sprite = nullptr;
BITMAP* fail_sprite = nullptr;
BITMAP* life_sprite = nullptr;
BITMAP* logo = nullptr;
BITMAP* title_background = nullptr;
BITMAP* shop_background = nullptr;
BITMAP* field_background = nullptr;

void resetShellGlobals() {
  back_buffer = stretch_buffer = nullptr;
  program_running = true;
  bonus_caught = 0;
  escape_latch = pause_latch = false;
  cursor_sprite = fail_sprite = life_sprite = nullptr;
  logo = title_background = shop_background = field_background = nullptr;
}

void loadTitleImages() {
  // Releasing before each load lets the title be entered again without holding two copies.
  releaseImage(logo);
  logo = loadImage("sprites/etc/gizzwicklogo.bmp");
  releaseImage(title_background);
  title_background = loadImage("bg/briselbg.bmp");
}

void createGameMouse() {
  game_mouse = new Mouse();
  game_mouse->init(320, 240);
  game_mouse->setSwingThresholdX(125);
  game_mouse->setSwingThresholdY(125);
  // Keeps the pointer inside the 320x240 picture, the same size that init was given.
  platform::setMouseRange(0, 0, 319, 239);
  game_mouse->setSwingMode(false);
}
