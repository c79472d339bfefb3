// The commands that only read the screen and print what it shows: a day's
// tally as it counts, and everything the player can read at one moment.
#pragma once

#include <X11/Xlib.h>

#include "tests/window/player/game_pictures.h"

namespace player {

// Prints each count the tally shows with the earnings beside it, then the
// next day's opening: its day and its earnings. True once that opening
// shows, false when `seconds` run out.
bool readTally(Display* display, const Pictures& pictures, double seconds);

// Prints what the screen shows now, as the commands read it.
void look(Display* display, const Pictures& pictures);

}  // namespace player
