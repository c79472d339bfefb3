#include "day/game_globals.h"

bool in_game = false;
int day_number = 0;
int day_sales = 0;
bool day_intro_pending = true;
bool customers_enabled = false;
bool new_high_score = false;

void resetGameGlobals() {
  in_game = false;
  day_number = 0;
  day_sales = 0;
  day_intro_pending = true;
  customers_enabled = false;
  new_high_score = false;
}
