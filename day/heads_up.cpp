/*
 * Draws the earnings and the spare-life icons into the back buffer.
 */
#include "day/heads_up.h"

#include <string>

#include "day/game_state.h"
#include "stage/world.h"

void drawEarnings(World& world, const GameState& record) {
  BITMAP* target = world.canvas.backBuffer();
  world.font.drawText(target, "EARNINGS", 0, 0, Yellow);
  world.font.drawText(target, "$" + std::to_string(record.earnings()), 0, 8, White);
}

void drawSpareLives(World& world, const GameState& record) {
  // Three lives show two icons; six lives or more show five, at x 72 to 104.
  for (int i = 0; i < record.lives() - 1 && i <= 4; ++i)
    draw_sprite(world.canvas.backBuffer(), world.pictures.life(), 72 + 8 * i, 0);
}
