// The parts of the heads-up display that a day in the shop and a bonus round
// share: the earnings in the top-left corner and the spare lives beside them.
#pragma once

class GameState;
struct World;

// "EARNINGS" and the dollars under it, into the back buffer.
void drawEarnings(World& world, const GameState& record);
// One icon for each life beyond the one being played, five at most.
void drawSpareLives(World& world, const GameState& record);
