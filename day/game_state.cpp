/*
 * Resets the record for a new game and grants extra lives from earnings.
 */
#include "day/game_state.h"

#include "audio/sound_bank.h"

void GameState::startNewGame() {
  lives_ = 3;
  earnings_ = 0;
  nextLifeAt_ = 7000;
  misses_ = 0;
  brisel_.startNewGame();
}

void GameState::applyExtraLifeRule(SoundBank& sounds) {
  if (earnings_ >= nextLifeAt_) {
    ++lives_;
    sounds.playExtraLife();
    // Thresholds run 7000, 16000, 25000.
    nextLifeAt_ += 9000;
  }
}
