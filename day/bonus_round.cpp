#include "day/bonus_round.h"

#include <cstdlib>

#include "day/day_round.h"
#include "day/game_state.h"
#include "day/heads_up.h"
#include "platform/screen_size.h"
#include "stage/world.h"

namespace {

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

// A new toy starts to fall on one frame in 20 in the first round (day 3),
// and on one in 10 in every later one.
int releaseOdds(int day) { return day == 3 ? 20 : 10; }

void drawHeadsUpDisplay(World& world, const GameState& record) {
  drawEarnings(world, record);
  drawSpareLives(world, record);
  world.font.drawText(world.canvas.backBuffer(), "Catch the Toys!", 100, 232, Yellow);
}

// Her net and a toy overlap, edges touching included on her right and
// bottom sides.
bool inTheNet(const Brisel& brisel, const Toy& toy) {
  return brisel.x() + Toy::kSize >= toy.x() && brisel.x() < toy.x() + Toy::kSize &&
         brisel.y() + Toy::kSize >= toy.y() && brisel.y() < toy.y() + Toy::kSize;
}

}  // namespace

// The start positions walk across the field at random: each toy starts up
// to 75 pixels left or right of the one before, turned back at the edges.
// Three draws of rand() a toy at most, in this order, so that replays hold.
void BonusRound::layOutToys() {
  int x = kFirstStartX;
  for (auto& slot : toys_) {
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

BonusResult BonusRound::runFrame(World& world, GameState& record) {
  if (!record.dayIntroPending() && allToysGone()) return BonusResult::RoundOver;
  world.mouse.poll();
  record.brisel().updateBonus(world.mouse);
  if (record.dayIntroPending()) {
    cardStart_ = world.frameClock.ticks();
    world.music.bonusRound().load();
    drawCard(world, record);
    return BonusResult::Card;
  }
  play(world, record);
  return BonusResult::Playing;
}

// "Bonus Round!" and the day for a second and a half while the round's tune
// starts, then the round is set up.
bool BonusRound::runCardFrame(World& world, GameState& record) {
  if (world.frameClock.ticks() - cardStart_ < frameOf(kCardSteps * ticksIn(kCardStepMs))) {
    world.music.bonusRound().playPoll();
    drawCard(world, record);
    return false;
  }
  record.setDayIntroPending(false);
  Brisel& brisel = record.brisel();
  brisel.setPosition(kStartX, kGroundY);
  caught_ = 0;
  released_ = 0;
  layOutToys();
  // A toy she held when the shop closed stays behind in the shop.
  brisel.discardHeldToy();
  brisel.cancelThrow();
  play(world, record);
  return true;
}

void BonusRound::drawCard(World& world, const GameState& record) const {
  BITMAP* target = world.canvas.backBuffer();
  drawHeadsUpDisplay(world, record);
  world.font.drawText(target, "Bonus Round!", 112, 112, Yellow);
  world.font.drawText(target, dayLabel(record.dayNumber()), 128, 120, Red);
}

void BonusRound::play(World& world, GameState& record) {
  world.music.bonusRound().playPoll();
  if (released_ < kToys && rand() % releaseOdds(record.dayNumber()) == 0) ++released_;
  dropToys(world, record);
  if (allToysGone()) {
    world.dayClock.setTimeUp(true);
    world.music.bonusRound().stop();
  }
  drawRound(world, record);
}

// Each falling toy drops, and is caught or, on the ground, lost. A toy that
// lands in the frame she arrives under it is caught.
void BonusRound::dropToys(World& world, const GameState& record) {
  const Brisel& brisel = record.brisel();
  for (int i = 0; i < released_; ++i) {
    std::unique_ptr<Toy>& toy = toys_[i];
    if (!toy) continue;
    toy->setPosition(toy->x(), toy->y() + kFallPerFrame);
    if (inTheNet(brisel, *toy)) {
      world.sounds.playScore();
      toy.reset();
      ++caught_;
    } else if (toy->y() >= kGroundY) {
      toy.reset();
      world.sounds.playCustomer();
    }
  }
}

bool BonusRound::allToysGone() const {
  if (released_ < kToys) return false;
  for (const auto& toy : toys_)
    if (toy) return false;
  return true;
}

void BonusRound::drawRound(World& world, const GameState& record) const {
  BITMAP* target = world.canvas.backBuffer();
  blit(world.pictures.fieldBackground(), target, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
  record.brisel().drawBonus(target, world.sprites);
  for (int i = 0; i < released_; ++i)
    if (toys_[i]) toys_[i]->draw(target, world.sprites);
  drawHeadsUpDisplay(world, record);
  drawCursor(target, world.pictures.cursor(), world.mouse);
}

void BonusRound::clearToys() {
  for (auto& toy : toys_) toy.reset();
  released_ = 0;
}
