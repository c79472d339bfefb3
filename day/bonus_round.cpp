#include "day/bonus_round.h"

#include <cstdlib>

#include "audio/music_set.h"
#include "audio/sound_bank.h"
#include "day/day_round.h"
#include "day/game_globals.h"
#include "day/game_state.h"
#include "day/heads_up.h"
#include "gfx/bitmap_font.h"
#include "gfx/mouse.h"
#include "gfx/sprite_bank.h"
#include "platform/platform.h"
#include "platform/screen_size.h"
#include "stage/clocks.h"
#include "stage/pictures.h"
#include "stage/present.h"

std::unique_ptr<Toy> bonus_toys[kBonusToys];
int bonus_released = 0;

namespace {

// The card is fed to the tune 150 times, 10 ms apart.
constexpr int kCardFeeds = 150;
constexpr int kCardFeedMs = 10;

// Brisel stands on the grass for the whole round.
constexpr int kStartX = 120;
constexpr int kGroundY = 160;

// The toys start just above the screen, each within 75 pixels of the one
// before, from the middle of the field; a toy is 32 wide, so 288 is the
// furthest right one can start.
constexpr int kFirstStartX = 144;
constexpr int kMostStep = 76;
constexpr int kLastStartX = kScreenWidth - Toy::kSize;
constexpr int kStartY = -Toy::kSize;

constexpr int kFallPerFrame = 2;

// A new toy starts to fall on one frame in 20 in the first round (day 3), and
// on one in 10 in every later one.
int releaseOdds() { return day_number == 3 ? 20 : 10; }

void drawHeadsUpDisplay() {
  drawEarnings();
  drawSpareLives();
  bitmap_font->drawText(back_buffer, "Catch the Toys!", 100, 232, Yellow);
}

// The start positions walk across the field at random: each toy starts up
// to 75 pixels left or right of the one before, turned back at the edges.
// Three draws of rand() a toy at most, in this order, so that replays hold.
void layOutToys() {
  int x = kFirstStartX;
  for (auto& slot : bonus_toys) {
    slot = std::make_unique<Toy>();
    slot->restock();
    int step = rand() % kMostStep;
    if (x - step < 0)
      x += step;
    else if (x + step > kLastStartX)
      x -= step;
    else
      x += rand() % 2 == 0 ? step : -step;
    slot->setPosition(x, kStartY);
  }
}

// "Bonus Round!" and the day for a second and a half while the round's tune
// starts, then the round is set up.
void runCard() {
  MusicTrack& tune = music_set->bonusRound();
  tune.load();
  clear_bitmap(back_buffer);
  drawHeadsUpDisplay();
  bitmap_font->drawText(back_buffer, "Bonus Round!", 112, 112, Yellow);
  bitmap_font->drawText(back_buffer, dayLabel(day_number), 128, 120, Red);
  presentImmediately();
  for (int i = 0; i < kCardFeeds; ++i) {
    platform::rest(kCardFeedMs);
    tune.playPoll();
  }
  day_intro_pending = false;
  Brisel& brisel = game_state->brisel();
  brisel.setPosition(kStartX, kGroundY);
  bonus_caught = 0;
  bonus_released = 0;
  layOutToys();
  // A toy she held when the shop closed stays behind in the shop.
  brisel.discardHeldToy();
  brisel.cancelThrow();
}

// Her net and a toy overlap, edges touching included on her right and
// bottom sides.
bool inTheNet(const Brisel& brisel, const Toy& toy) {
  return brisel.x() + Toy::kSize >= toy.x() && brisel.x() < toy.x() + Toy::kSize &&
         brisel.y() + Toy::kSize >= toy.y() && brisel.y() < toy.y() + Toy::kSize;
}

// Each falling toy drops, and is caught or, on the ground, lost. A toy that
// lands in the frame she arrives under it is caught.
void dropToys() {
  const Brisel& brisel = game_state->brisel();
  for (int i = 0; i < bonus_released; ++i) {
    std::unique_ptr<Toy>& toy = bonus_toys[i];
    if (!toy) continue;
    toy->setPosition(toy->x(), toy->y() + kFallPerFrame);
    if (inTheNet(brisel, *toy)) {
      sound_bank->playScore();
      toy.reset();
      ++bonus_caught;
    } else if (toy->y() >= kGroundY) {
      toy.reset();
      sound_bank->playCustomer();
    }
  }
}

bool allToysGone() {
  if (bonus_released < kBonusToys) return false;
  for (const auto& toy : bonus_toys)
    if (toy) return false;
  return true;
}

void drawRound() {
  blit(field_background, back_buffer, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
  game_state->brisel().drawBonus(back_buffer, *sprite_bank);
  for (int i = 0; i < bonus_released; ++i)
    if (bonus_toys[i]) bonus_toys[i]->draw(back_buffer, *sprite_bank);
  drawHeadsUpDisplay();
  drawCursor(back_buffer, cursor_sprite, *game_mouse);
}

}  // namespace

BonusResult BonusRound::runBonusFrame() {
  if (!day_intro_pending && allToysGone()) return BonusResult::RoundOver;
  game_mouse->poll();
  game_state->brisel().updateBonus(*game_mouse);
  if (day_intro_pending) runCard();
  music_set->bonusRound().playPoll();
  if (bonus_released < kBonusToys && rand() % releaseOdds() == 0) ++bonus_released;
  dropToys();
  if (allToysGone()) {
    time_up = true;
    music_set->bonusRound().stop();
  }
  drawRound();
  return BonusResult::Playing;
}

void clearBonusToys() {
  for (auto& toy : bonus_toys) toy.reset();
  bonus_released = 0;
}
