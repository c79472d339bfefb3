// One pass of the main loop: the Escape and P keys, one frame of the current
// screen, the present, and the wait for the next frame tick.
#pragma once

void runMainLoopPass();

// The parts of a pass, in their order.
void handleEscapeKey();
void handlePauseKey();
