#include "app/game_flow.h"

#include <string>

#include "app/images.h"
#include "app/present.h"
#include "app/shell.h"
#include "app/timers.h"
#include "audio/sound_bank.h"
#include "day/day_round.h"
#include "day/game_globals.h"
#include "day/game_state.h"
#include "day/lanes.h"
#include "gfx/bitmap_font.h"
#include "gfx/mouse.h"
#include "platform/platform.h"
#include "screens/high_score_table.h"
#include "screens/title_sequence.h"

namespace {

DayRound day_round;
TitleSequence title_sequence;

// Paid for each sale of a day and each toy caught in a bonus round.
constexpr int kPaidPerStep = 20;
constexpr int kPerfectCatches = 50;
constexpr int kPerfectAward = 2000;

void drawDayComplete(BITMAP* background) {
  blit(background, back_buffer, 0, 0, 0, 0, 320, 240);
  bitmap_font->drawText(back_buffer, "Day  Complete!", 104, 112, Blue);
}

void drawCount(BITMAP* background, const std::string& what, int count) {
  drawDayComplete(background);
  bitmap_font->drawText(back_buffer, what + std::to_string(count), 120, 128, Yellow);
  bitmap_font->drawText(back_buffer, "Earnings $" + std::to_string(game_state->earnings()), 96, 136,
                        White);
}

// Counts `count` down to 0, each step $20 more with its tick (and an extra
// life when the earnings reach the next threshold), its numbers shown
// `stepMs` after its sound.
void countIntoEarnings(BITMAP* background, const std::string& what, int& count, unsigned stepMs) {
  while (count > 0) {
    --count;
    game_state->setEarnings(game_state->earnings() + kPaidPerStep);
    sound_bank->playAddingPoint();
    game_state->applyExtraLifeRule(*sound_bank);
    platform::rest(stepMs);
    drawCount(background, what, count);
    presentFrame();
  }
}

// The bonus round comes later in the game's making; until then a bonus day
// closes at once, with nothing caught, so that a game runs on through it.
void runBonusDayWithoutTheRound() {
  day_intro_pending = false;
  bonus_caught = 0;
  time_up = true;
}

// The name entry comes later in the game's making; until then a new high
// score goes into the table under a blank name, so it is not lost.
void recordHighScoreWithoutAName() {
  insertScore(high_scores, game_state->earnings());
  new_high_score = false;
}

}  // namespace

void runCurrentScreen() {
  if (in_game) {
    if (!isBonusDay(day_number)) {
      if (!time_up) {
        day_round.runDayFrame();
      } else {
        runDayTally();
        setUpNextDay(false);
      }
    } else {
      if (!time_up) {
        runBonusDayWithoutTheRound();
      } else {
        runBonusTally();
        setUpNextDay(true);
      }
    }
  } else if (new_high_score) {
    recordHighScoreWithoutAName();
  } else {
    title_sequence.runFrame(back_buffer);
  }
}

void runDayTally() {
  // (music) The main-level track stops here.
  drawDayComplete(shop_background);
  sound_bank->playLevelComplete();
  presentFrame();
  platform::rest(2000);
  countIntoEarnings(shop_background, "Sales x ", day_sales, 100);
  platform::rest(1500);
}

void runBonusTally() {
  drawDayComplete(field_background);
  sound_bank->playLevelComplete();
  if (bonus_caught >= kPerfectCatches) {
    game_state->setEarnings(game_state->earnings() + kPerfectAward);
    game_state->applyExtraLifeRule(*sound_bank);
    bitmap_font->drawText(back_buffer, "Perfect  $2000", 104, 120, Blue);
  }
  presentFrame();
  platform::rest(2000);
  countIntoEarnings(field_background, "Bonus x ", bonus_caught, 60);
  platform::rest(1500);
}

void setUpNextDay(bool afterBonus) {
  ++day_number;
  if (!afterBonus && isBonusDay(day_number)) {
    releaseImage(shop_background);
    field_background = loadImage("bg/field.bmp");
  }
  day_intro_pending = true;
  clearLanes();
  day_timer = 6000;
  time_up = false;
  // Misses carry from one day in the shop to the next; a bonus round clears
  // them.
  if (afterBonus) game_state->setMisses(0);
  game_state->discardHeldToy();
  game_mouse->setSwingMode(false);
  platform::positionMouse(160, 120);
  if (afterBonus) {
    releaseImage(field_background);
    shop_background = loadImage("bg/toystore.bmp");
  }
}
