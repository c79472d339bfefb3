// Everything the screens and rounds share for a whole run, built in one
// place: the back buffer and its present, the single pictures, the font, the
// sprite banks, the mouse, the sounds and the music, and the two clocks. The
// game owns one; the tests build the same one.
#pragma once

#include "audio/music_set.h"
#include "audio/sound_bank.h"
#include "gfx/bitmap_font.h"
#include "gfx/mouse.h"
#include "gfx/sprite_bank.h"
#include "stage/canvas.h"
#include "stage/clocks.h"
#include "stage/pictures.h"

struct World {
  // Builds the world from the data files in the working folder: every bank
  // and icon loaded, the title's pictures loaded, no day background, the
  // mouse installed with the game's settings, the clocks stopped. The game
  // library must be started and the colour depth set. A picture that does
  // not decode throws "Error loading file: <path>: <reason>", and what was
  // built so far is freed.
  World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Declared so that the music goes first at the end, while the sound
  // driver still runs, and the clocks last, after everything that waits on
  // them.
  FrameClock frameClock;
  DayClock dayClock;
  Canvas canvas;
  Pictures pictures;
  BitmapFont font;
  SpriteBank sprites;
  Mouse mouse;
  SoundBank sounds;
  MusicSet music;
};
