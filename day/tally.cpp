/*
 * Runs the end-of-round tally as a timed state machine. begin sets Holding and the first deadline.
 * Each runFrame then handles every deadline the frames since start_ have passed: a Counting
 * deadline pays one step, and after the last step a Closing wait runs before the end is reported.
 * Deadlines are in timer ticks, compared with frames through frameOf, so one late frame can pay
 * several steps.
 */
#include "day/tally.h"

#include "day/game_state.h"
#include "platform/screen_size.h"
#include "stage/world.h"

void Tally::begin(World& world, bool bonus, int count) {
  bonus_ = bonus;
  count_ = count;
  stepMs_ = bonus ? kBonusStepMs : kDayStepMs;
  phase_ = Phase::Holding;
  start_ = world.frameClock.ticks();
  next_ = ticksIn(kHoldMs);
  perfectShown_ = false;
  countShown_ = false;
  world.sounds.playLevelComplete();
}

void Tally::beginDay(World& world, GameState& record) {
  begin(world, false, record.daySales());
  // Sales are cleared at once, so the next day counts from zero.
  record.setDaySales(0);
}

void Tally::beginBonus(World& world, GameState& record, int caught) {
  begin(world, true, caught);
  if (caught >= kPerfectCatches) {
    record.setEarnings(record.earnings() + kPerfectAward);
    record.applyExtraLifeRule(world.sounds);
    perfectShown_ = true;
  }
}

void Tally::takeStep(World& world, GameState& record) {
  --count_;
  record.setEarnings(record.earnings() + kPaidPerStep);
  world.sounds.playAddingPoint();
  record.applyExtraLifeRule(world.sounds);
  next_ += ticksIn(stepMs_);
}

bool Tally::runFrame(World& world, GameState& record) {
  const unsigned frames = world.frameClock.ticks() - start_;
  while (frames >= frameOf(next_)) {
    if (phase_ == Phase::Closing) {
      draw(world);
      return true;
    }
    if (phase_ == Phase::Counting) {
      // The numbers of the step paid last show as the next step is paid.
      countShown_ = true;
      // The perfect line gives way once the count is on screen.
      perfectShown_ = false;
      shownCount_ = count_;
      shownEarnings_ = record.earnings();
    }
    // With a count of 2, steps pay at 2000 and 2100 ms, Closing starts at 2200, and the tally ends
    // at 3700.
    if (count_ > 0) {
      phase_ = Phase::Counting;
      takeStep(world, record);
    } else {
      // With a count of 0 this comes at the hold's end, and only "Day  Complete!" is ever shown.
      phase_ = Phase::Closing;
      next_ += ticksIn(kCloseMs);
    }
  }
  draw(world);
  return false;
}

void Tally::draw(World& world) const {
  BITMAP* target = world.canvas.backBuffer();
  BITMAP* background = bonus_ ? world.pictures.fieldBackground() : world.pictures.shopBackground();
  blit(background, target, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
  world.font.drawText(target, "Day  Complete!", 104, 112, Blue);
  if (perfectShown_) world.font.drawText(target, "Perfect  $2000", 104, 120, Blue);
  if (!countShown_) return;
  world.font.drawText(target, (bonus_ ? "Bonus x " : "Sales x ") + std::to_string(shownCount_), 120,
                      128, Yellow);
  world.font.drawText(target, "Earnings $" + std::to_string(shownEarnings_), 96, 136, White);
}
