// The game's four pieces of music, each a MusicTrack that its screens load,
// feed and stop.
#pragma once

#include "audio/music_track.h"

class MusicSet {
 public:
  // Four unloaded tracks: main level, game over, bonus round, high score.
  // The game-over jingle plays once; the others loop.
  MusicSet();
  // Stops whatever is still loaded, in that order.
  ~MusicSet();
  MusicSet(const MusicSet&) = delete;
  MusicSet& operator=(const MusicSet&) = delete;

  MusicTrack& mainLevel() { return main_level_; }
  MusicTrack& gameOver() { return game_over_; }
  MusicTrack& bonusRound() { return bonus_round_; }
  MusicTrack& highScore() { return high_score_; }

 private:
  MusicTrack main_level_;
  MusicTrack game_over_;
  MusicTrack bonus_round_;
  MusicTrack high_score_;
};
