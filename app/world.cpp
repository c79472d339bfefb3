#include "app/world.h"

#include "app/game_flow.h"
#include "audio/music_set.h"
#include "audio/sound_bank.h"
#include "day/belt.h"
#include "day/bonus_round.h"
#include "day/game_globals.h"
#include "day/game_state.h"
#include "day/lanes.h"
#include "gfx/bitmap_font.h"
#include "gfx/mouse.h"
#include "gfx/sprite_bank.h"
#include "screens/high_score_table.h"
#include "screens/title_sequence.h"
#include "stage/clocks.h"
#include "stage/pictures.h"
#include "stage/present.h"

namespace {

void resetSharedValues() {
  resetClocks();
  resetGameGlobals();
  resetGameFlow();
  resetTitleSequence();
  resetHighScores();
}

}  // namespace

void buildWorld() {
  resetSharedValues();
  createGameMouse();
  createBuffers();
  loadIconPictures();
  bitmap_font = new BitmapFont();

  sprite_bank = new SpriteBank();
  sprite_bank->loadBriselFrames();

  game_state = new GameState();
  game_state->brisel().setPosition(120, 160);
  // The belt's toys are the first draws of the random generator after its
  // seed, which replays rely on.
  fillBelt();

  sprite_bank->loadToys();
  clearLanes();
  sprite_bank->loadCustomers();
  sprite_bank->loadBeltFrames();

  // The music before the sounds, as the game has always started them; it
  // goes first at shutdown.
  music_set = new MusicSet();
  sound_bank = new SoundBank();
  customers_enabled = true;
  loadTitlePictures();
}

void tearDownWorld() {
  delete music_set;
  music_set = nullptr;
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
  clearBonusToys();
  delete bitmap_font;
  bitmap_font = nullptr;
  releasePictures();
  releaseBuffers();
  destroyGameMouse();
  resetSharedValues();
}
