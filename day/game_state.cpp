#include "day/game_state.h"

#include "audio/sound_bank.h"

GameState* game_state = nullptr;

void GameState::startNewGame() {
  x_ = 120;
  y_ = 160;
  lives_ = 3;
  earnings_ = 0;
  nextLifeAt_ = 7000;
  misses_ = 0;
  walkFrame_ = 0;
  loseTimer_ = -1;
  throwStep_ = -1;
  targetLane_ = -1;
  throwStartX_ = -1;
  throwStartY_ = -1;
  // A game left with Escape can leave a toy in Brisel's hands; it goes now
  // rather than being forgotten.
  heldToy_.reset();
}

void GameState::applyExtraLifeRule(SoundBank& sounds) {
  if (earnings_ >= nextLifeAt_) {
    ++lives_;
    sounds.playExtraLife();
    nextLifeAt_ += 9000;
  }
}
