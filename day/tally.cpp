#include "day/tally.h"

#include <string>

#include "audio/sound_bank.h"
#include "day/game_globals.h"
#include "day/game_state.h"
#include "gfx/bitmap_font.h"
#include "platform/platform.h"
#include "platform/screen_size.h"
#include "stage/pictures.h"
#include "stage/present.h"

namespace {

// Paid for each sale of a day and each toy caught in a bonus round.
constexpr int kPaidPerStep = 20;
constexpr int kPerfectCatches = 50;
constexpr int kPerfectAward = 2000;

void drawDayComplete(BITMAP* background) {
  blit(background, back_buffer, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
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

}  // namespace

void runDayTally() {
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
