// One pass of the main loop: the Escape and P keys, one frame of the current
// mode, the present, and the wait for the next frame tick.
#pragma once

// The main loop runs while this is true; Escape on the title clears it, and
// so does a pass after a quit request.
extern bool program_running;

void runMainLoopPass();

// The parts of a pass, in their order.
void handleEscapeKey();
void handlePauseKey();

// Puts program_running and the key latches back to their start values.
void resetMainLoop();
