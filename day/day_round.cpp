#include "day/day_round.h"

#include <string>

#include "day/game_state.h"
#include "day/heads_up.h"
#include "platform/screen_size.h"
#include "stage/world.h"

namespace {

void drawHeadsUpDisplay(World& world, const GameState& record) {
  BITMAP* target = world.canvas.backBuffer();
  drawEarnings(world, record);
  drawSpareLives(world, record);
  world.font.drawText(target, "MISS", 0, 16, Red);
  for (int i = 0; i < record.misses() && i < 5; ++i)
    draw_sprite(target, world.pictures.fail(), 40 + 8 * i, 16);
  world.font.drawText(target, "TIMER", 280, 0, Blue);
  // Right-aligned to the screen's edge for up to four digits.
  int time = world.dayClock.timeLeft();
  int x = time == 0 ? 312 : time < 100 ? 304 : time < 1000 ? 296 : 288;
  world.font.drawText(target, std::to_string(time), x, 8, White);
}

// What the player should do next, centred on the screen.
void drawPrompt(World& world, const GameState& record) {
  BITMAP* target = world.canvas.backBuffer();
  if (world.mouse.swingMode())
    world.font.drawText(target, "Throw with the mouse!!", 72, 104, White);
  else if (record.brisel().heldToy())
    world.font.drawText(target, "Pick a Customer", 100, 104, White);
  else
    world.font.drawText(target, "Pick a Toy", 120, 104, White);
}

}  // namespace

std::string dayLabel(int day) {
  std::string number = std::to_string(day);
  int blanks = number.size() >= 4 ? 1 : 5 - int(number.size());
  return "Day" + std::string(blanks, ' ') + number;
}

DayRound::DayRound() { belt_.fill(); }

DayResult DayRound::runFrame(World& world, GameState& record) {
  if (world.dayClock.timeUp()) return DayResult::DayOver;
  world.mouse.poll();
  record.brisel().updateDay(record, belt_, lanes_, world.mouse, world.sounds);
  if (record.dayIntroPending()) {
    sequenceStart_ = world.frameClock.ticks();
    if (record.lives() <= 0) {
      world.music.gameOver().load();
      runGameOverFrame(world, record);
      return DayResult::GameOver;
    }
    drawOpening(world, record);
    return DayResult::Opening;
  }
  play(world, record);
  return DayResult::Playing;
}

unsigned DayRound::framesIn(const World& world) const {
  return world.frameClock.ticks() - sequenceStart_;
}

// "Ready!" and the day for a moment, then the day's clock starts (or goes
// on, after a completed day) and Brisel stands ready with empty hands.
bool DayRound::runOpeningFrame(World& world, GameState& record) {
  if (framesIn(world) < frameOf(ticksIn(kOpeningMs))) {
    drawOpening(world, record);
    return false;
  }
  // The day's tune from its first sample; this frame's feed starts it.
  world.music.mainLevel().load();
  record.setDayIntroPending(false);
  customersEnabled_ = true;
  world.dayClock.start();
  Brisel& brisel = record.brisel();
  brisel.setPosition(120, 160);
  brisel.discardHeldToy();
  brisel.cancelThrow();
  play(world, record);
  return true;
}

void DayRound::drawOpening(World& world, const GameState& record) const {
  BITMAP* target = world.canvas.backBuffer();
  drawEarnings(world, record);
  world.font.drawText(target, "Ready!", 136, 112, Yellow);
  world.font.drawText(target, dayLabel(record.dayNumber()), 128, 120, Red);
  drawSpareLives(world, record);
}

// "Game  Over" while the game-over jingle plays, fed every frame; it stops
// with the screen, whether it has played out or not.
bool DayRound::runGameOverFrame(World& world, GameState& record) {
  drawGameOver(world, record);
  if (framesIn(world) >= frameOf(kGameOverSteps * ticksIn(kGameOverStepMs))) {
    finishGameOver(world, record);
    return true;
  }
  world.music.gameOver().playPoll();
  return false;
}

void DayRound::finishGameOver(World& world, GameState& record) {
  world.music.gameOver().stop();
  record.setDayIntroPending(true);
  customersEnabled_ = false;
}

void DayRound::drawGameOver(World& world, const GameState& record) const {
  drawEarnings(world, record);
  world.font.drawText(world.canvas.backBuffer(), "Game  Over", 120, 112, Yellow);
}

void DayRound::play(World& world, GameState& record) {
  world.music.mainLevel().playPoll();
  lanes_.arrival(record.dayNumber(), customersEnabled_);
  belt_.step(record.dayNumber());
  lanes_.update(record, world.mouse, world.sounds);
  if (record.misses() >= 3) loseALife(world, record);
  drawDay(world, record);
}

// The third miss costs a life: the counter empties, the customers go, and
// the clock stands still while Brisel's lose animation plays.
void DayRound::loseALife(World& world, GameState& record) {
  record.setMisses(0);
  customersEnabled_ = false;
  lanes_.clear();
  record.brisel().startLoseSequence();
  world.music.mainLevel().stop();
  world.dayClock.stop();
}

void DayRound::drawDay(World& world, const GameState& record) {
  BITMAP* target = world.canvas.backBuffer();
  blit(world.pictures.shopBackground(), target, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
  belt_.drawTiles(target, world.sprites, record.dayNumber());
  drawPrompt(world, record);
  const Brisel& brisel = record.brisel();
  brisel.drawDay(target, world.sprites);
  if (const Toy* toy = brisel.heldToy()) toy->draw(target, world.sprites);
  belt_.drawToys(target, world.sprites);
  lanes_.draw(target, world.sprites);
  drawHeadsUpDisplay(world, record);
  // During a throw gesture the pointer is hidden.
  if (!world.mouse.swingMode()) drawCursor(target, world.pictures.cursor(), world.mouse);
}
