// The parts of the heads-up display that a day in the shop and a bonus round
// share: the earnings in the top-left corner and the spare lives beside them.
#pragma once

// "EARNINGS" and the dollars under it.
void drawEarnings();
// One icon for each life beyond the one being played, five at most.
void drawSpareLives();
