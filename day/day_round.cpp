#include "day/day_round.h"

#include <string>

#include "audio/music_set.h"
#include "audio/sound_bank.h"
#include "day/belt.h"
#include "day/game_globals.h"
#include "day/game_state.h"
#include "day/heads_up.h"
#include "day/lanes.h"
#include "gfx/bitmap_font.h"
#include "gfx/mouse.h"
#include "gfx/sprite_bank.h"
#include "platform/platform.h"
#include "platform/screen_size.h"
#include "stage/clocks.h"
#include "stage/pictures.h"
#include "stage/present.h"

namespace {

constexpr int kOpeningMs = 1500;
// The game-over jingle is fed every 10 ms for seven seconds.
constexpr int kGameOverFeeds = 700;

void drawHeadsUpDisplay() {
  drawEarnings();
  drawSpareLives();
  bitmap_font->drawText(back_buffer, "MISS", 0, 16, Red);
  for (int i = 0; i < game_state->misses() && i < 5; ++i)
    draw_sprite(back_buffer, fail_sprite, 40 + 8 * i, 16);
  bitmap_font->drawText(back_buffer, "TIMER", 280, 0, Blue);
  // Right-aligned to the screen's edge for up to four digits.
  int time = day_timer;
  int x = time == 0 ? 312 : time < 100 ? 304 : time < 1000 ? 296 : 288;
  bitmap_font->drawText(back_buffer, std::to_string(time), x, 8, White);
}

// What the player should do next, centred on the screen.
void drawPrompt() {
  if (game_mouse->swingMode())
    bitmap_font->drawText(back_buffer, "Throw with the mouse!!", 72, 104, White);
  else if (game_state->brisel().heldToy())
    bitmap_font->drawText(back_buffer, "Pick a Customer", 100, 104, White);
  else
    bitmap_font->drawText(back_buffer, "Pick a Toy", 120, 104, White);
}

// "Ready!" and the day for a moment, then the day's clock starts (or goes on,
// after a completed day) and Brisel stands ready with empty hands.
void runOpening() {
  clear_bitmap(back_buffer);
  drawEarnings();
  bitmap_font->drawText(back_buffer, "Ready!", 136, 112, Yellow);
  bitmap_font->drawText(back_buffer, dayLabel(day_number), 128, 120, Red);
  drawSpareLives();
  presentImmediately();
  platform::rest(kOpeningMs);
  // The day's tune from its first sample; this frame's feed starts it.
  music_set->mainLevel().load();
  day_intro_pending = false;
  customers_enabled = true;
  startDayClock();
  Brisel& brisel = game_state->brisel();
  brisel.setPosition(120, 160);
  brisel.discardHeldToy();
  brisel.cancelThrow();
}

// "Game  Over" while the game-over jingle plays. The game flow then ends the
// game.
void runGameOver() {
  clear_bitmap(back_buffer);
  drawEarnings();
  bitmap_font->drawText(back_buffer, "Game  Over", 120, 112, Yellow);
  presentImmediately();
  // The jingle is fed on each wait and stops with them, whether it has
  // played out or not.
  MusicTrack& jingle = music_set->gameOver();
  jingle.load();
  for (int i = 0; i < kGameOverFeeds; ++i) {
    jingle.playPoll();
    platform::rest(10);
  }
  jingle.stop();
  day_intro_pending = true;
  customers_enabled = false;
}

// The third miss costs a life: the counter empties, the customers go, and
// the clock stands still while Brisel's lose animation plays.
void loseALife() {
  game_state->setMisses(0);
  customers_enabled = false;
  clearLanes();
  game_state->brisel().startLoseSequence();
  music_set->mainLevel().stop();
  stopDayClock();
}

void drawDay() {
  blit(shop_background, back_buffer, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
  drawBelt(back_buffer, *sprite_bank, day_number);
  drawPrompt();
  const Brisel& brisel = game_state->brisel();
  brisel.drawDay(back_buffer, *sprite_bank);
  if (Toy* toy = brisel.heldToy()) toy->draw(back_buffer, *sprite_bank);
  drawBeltToys(back_buffer, *sprite_bank);
  drawCustomers(back_buffer, *sprite_bank);
  drawHeadsUpDisplay();
  // During a throw gesture the pointer is hidden.
  if (!game_mouse->swingMode()) drawCursor(back_buffer, cursor_sprite, *game_mouse);
}

}  // namespace

std::string dayLabel(int day) {
  std::string number = std::to_string(day);
  int blanks = number.size() >= 4 ? 1 : 5 - int(number.size());
  return "Day" + std::string(blanks, ' ') + number;
}

DayResult DayRound::runDayFrame() {
  if (time_up) return DayResult::DayOver;
  game_mouse->poll();
  game_state->brisel().updateDay(*game_state, belt, lanes, *game_mouse, *sound_bank,
                                 day_intro_pending, day_sales);
  if (day_intro_pending) {
    if (game_state->lives() <= 0) {
      runGameOver();
      return DayResult::GameOver;
    }
    runOpening();
  }
  music_set->mainLevel().playPoll();
  customerArrival(day_number, customers_enabled);
  stepBelt(day_number);
  updateLanes(*game_state, *game_mouse, *sound_bank);
  if (game_state->misses() >= 3) loseALife();
  drawDay();
  return DayResult::Playing;
}
