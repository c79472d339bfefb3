// The record of the running game: the player's lives, misses and earnings,
// and Brisel herself.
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

  // A new game: 3 lives, no misses, no earnings, the first extra life at
  // $7000, and Brisel back at her start with empty hands.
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
};

// The one game record of the running game.
extern GameState* game_state;
