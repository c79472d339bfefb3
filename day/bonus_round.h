// The bonus round, "Catch the Toys!", every fourth day of a game: fifty toys
// fall one after another onto a field, and Brisel runs under them with her
// net. A caught toy counts for the tally after the round; a toy that reaches
// the ground is gone. No customers, no misses, no lives lost.
#pragma once

#include <memory>

#include "day/toy.h"

// Toys in a round.
constexpr int kBonusToys = 50;

// The round's toys: slot i holds toy i from the set-up until it is caught or
// lost. Slots 0 .. bonus_released - 1 have started to fall.
extern std::unique_ptr<Toy> bonus_toys[kBonusToys];
extern int bonus_released;

// What a frame of the bonus round ended with.
enum class BonusResult {
  Playing,    // a frame of the round is drawn in the back buffer
  RoundOver,  // every toy was caught or lost by the frame before: nothing
              // was done or drawn
};

class BonusRound {
 public:
  // One frame of the round, drawn into the back buffer. The first frame of a
  // round (day_intro_pending) shows the "Bonus Round!" card for a second and
  // a half with the round's tune starting under it, and lays the toys out.
  // The round ends by itself: the frame in which the last toy goes stops the
  // tune and sets time_up, and the next one reports the end. The day clock
  // may set time_up earlier, in a long pause; that does not end the round.
  BonusResult runBonusFrame();
};

// Deletes every toy of the round (leaving the round, or the game).
void clearBonusToys();
