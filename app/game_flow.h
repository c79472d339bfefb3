// Which screen runs in a pass of the main loop.
#pragma once

// Runs one frame of the current screen into the back buffer.
void runCurrentScreen();
