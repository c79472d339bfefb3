/*
 * Defines the shared round globals; resetGameGlobals puts back these same start values.
 */
#include "day/game_globals.h"

int day_number = 0;
int day_sales = 0;
int bonus_caught = 0;
bool day_intro_pending = true;
bool customers_enabled = false;

void resetGameGlobals() {
  day_number = 0;
  day_sales = 0;
  bonus_caught = 0;
  day_intro_pending = true;
  customers_enabled = false;
}
