// The record of the running game: the player's lives, misses and earnings,
// the day and its sales, and Brisel herself.
#pragma once

#include "day/brisel.h"

class SoundBank;

class GameState {
 public:
  GameState() = default;
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;

  Brisel& brisel() { return brisel_; }
  const Brisel& brisel() const { return brisel_; }

  int misses() const { return misses_; }
  void setMisses(int misses) { misses_ = misses; }
  int lives() const { return lives_; }
  void setLives(int lives) { lives_ = lives; }
  int earnings() const { return earnings_; }
  void setEarnings(int earnings) { earnings_ = earnings; }
  int nextLifeAt() const { return nextLifeAt_; }
  void setNextLifeAt(int amount) { nextLifeAt_ = amount; }

  // The current day, 1 for the first; days with dayNumber() % 4 == 3 are
  // bonus rounds.
  int dayNumber() const { return dayNumber_; }
  void setDayNumber(int day) { dayNumber_ = day; }
  // Toys sold in the current day, paid again by its tally.
  int daySales() const { return daySales_; }
  void setDaySales(int sales) { daySales_ = sales; }
  // The next frame of the round first shows its opening (or "Game  Over").
  // The game flow raises it when it enters a round; the round lowers it when
  // its opening is over, and Brisel raises it again when a life is lost.
  bool dayIntroPending() const { return dayIntroPending_; }
  void setDayIntroPending(bool pending) { dayIntroPending_ = pending; }

  // A new game: 3 lives, no misses, no earnings, the first extra life at
  // $7000, and Brisel back at her start with empty hands. The day and its
  // sales are the game flow's to set.
  void startNewGame();

  // The extra-life rule, applied after every addition to the earnings:
  // reaching the next threshold gives a life, and the threshold moves $9000
  // on. No single addition is that large, so one life at most.
  void applyExtraLifeRule(SoundBank& sounds);

 private:
  Brisel brisel_;
  int misses_ = 0;
  int lives_ = 3;
  int earnings_ = 0;
  int nextLifeAt_ = 7000;
  int dayNumber_ = 0;
  int daySales_ = 0;
  bool dayIntroPending_ = true;
};

// True on the days that are bonus rounds.
inline bool isBonusDay(int day) { return day % 4 == 3; }
