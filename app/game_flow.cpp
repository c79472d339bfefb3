#include "app/game_flow.h"

#include "app/timers.h"
#include "day/day_round.h"
#include "day/game_globals.h"

namespace {
DayRound day_round;
}  // namespace

void runCurrentScreen() {
  // A day in the shop runs until its clock is up. The day's tally, the bonus
  // round and the title are still to come; until then those passes show a
  // black frame.
  if (in_game && !isBonusDay(day_number) && !time_up) day_round.runDayFrame();
}
