#include "day/heads_up.h"

#include <string>

#include "day/game_state.h"
#include "gfx/bitmap_font.h"
#include "stage/pictures.h"
#include "stage/present.h"

void drawEarnings() {
  bitmap_font->drawText(back_buffer, "EARNINGS", 0, 0, Yellow);
  bitmap_font->drawText(back_buffer, "$" + std::to_string(game_state->earnings()), 0, 8, White);
}

void drawSpareLives() {
  for (int i = 0; i < game_state->lives() - 1 && i <= 4; ++i)
    draw_sprite(back_buffer, life_sprite, 72 + 8 * i, 0);
}
