#include "audio/music_set.h"

#include "data/data_files.h"

MusicSet::MusicSet()
    : main_level_(data_files::kMainLevelMusic, true),
      game_over_(data_files::kGameOverMusic, false),
      bonus_round_(data_files::kBonusRoundMusic, true),
      high_score_(data_files::kHighScoreMusic, true) {}

// The members would go in the reverse order; the tracks stop in the order
// they are listed.
MusicSet::~MusicSet() {
  main_level_.stop();
  game_over_.stop();
  bonus_round_.stop();
  high_score_.stop();
}
