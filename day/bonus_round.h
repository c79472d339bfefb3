// The bonus round, "Catch the Toys!", every fourth day of a game: fifty toys
// fall one after another onto a field, and Brisel runs under them with her
// net. A caught toy counts for the tally after the round; a toy that reaches
// the ground is gone. No customers, no misses, no lives lost.
#pragma once

#include <memory>

#include "day/toy.h"

class GameState;
struct World;

// What a frame of the bonus round ended with.
enum class BonusResult {
  Playing,    // a frame of the round is drawn in the back buffer
  RoundOver,  // every toy was caught or lost by the frame before: nothing
              // was done or drawn
  Card,       // the round's card has begun: its first frame is drawn and
              // the round's tune is loaded
};

class BonusRound {
 public:
  // Toys in a round.
  static constexpr int kToys = 50;
  // The card shows for a second and a half, in 150 steps of 10 ms, as the
  // round's tune starts under it.
  static constexpr long kCardSteps = 150;
  static constexpr long kCardStepMs = 10;

  BonusRound() = default;
  BonusRound(const BonusRound&) = delete;
  BonusRound& operator=(const BonusRound&) = delete;

  // One frame of the round, drawn into the back buffer: Brisel walks after
  // the pointer, then, when the record asks for an opening, the first frame
  // of the "Bonus Round!" card, else the round's frame. The round ends by
  // itself: the frame in which the last toy goes stops the tune and sets the
  // day clock's time up, and the next one reports the end. The day clock may
  // be up earlier, in a long pause; that does not end the round.
  BonusResult runFrame(World& world, GameState& record);

  // One frame of the card that runFrame began, with the round's tune fed.
  // Its last frame, a second and a half on, lays the toys out, stands
  // Brisel on the grass with empty hands and draws the round's frame
  // instead: it returns true then.
  bool runCardFrame(World& world, GameState& record);

  // Toys caught in this round.
  int caught() const { return caught_; }
  void setCaught(int caught) { caught_ = caught; }
  // Slot i holds toy i from the set-up until it is caught or lost; slots 0
  // .. released() - 1 have started to fall.
  std::unique_ptr<Toy>& operator[](int slot) { return toys_[slot]; }
  const Toy* toy(int slot) const { return toys_[slot].get(); }
  int released() const { return released_; }
  void setReleased(int released) { released_ = released; }

  // Deletes every toy of the round (leaving the round, or the game).
  void clearToys();

 private:
  void play(World& world, GameState& record);
  void layOutToys();
  void dropToys(World& world, const GameState& record);
  bool allToysGone() const;
  void drawCard(World& world, const GameState& record) const;
  void drawRound(World& world, const GameState& record) const;

  std::unique_ptr<Toy> toys_[kToys];
  int released_ = 0;
  int caught_ = 0;
  // The frame clock's count when the card began.
  unsigned cardStart_ = 0;
};
