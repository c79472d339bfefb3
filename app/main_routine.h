// The whole life of the program: start-up, the main loop, shutdown.
#pragma once

#include <functional>

#include "app/game_folders.h"
#include "app/launch_options.h"

class Game;

// Called with the game as soon as it is built, before the start-up grid:
// for the tests, which watch and steer a whole run on the test double.
using GameWatcher = std::function<void(Game&)>;

// Runs the game with the random generator seeded from `seed`. Returns 0 after
// the player quits from the title, -1 after a start-up failure, which it
// reports as "Error running Gizzwick: <reason>". SIGTERM, SIGINT, SIGHUP or
// SIGQUIT end it as a quit does, the high scores saved, and it returns 128 +
// the signal's number, the code a shell gives a program the signal ended, so
// a script still sees that it was stopped.
int runGizzwick(unsigned seed);

// Runs the game as above in the data folder that `folders` chose, which must
// be the working folder, with "hi.dat" and the display's settings where it
// says. No data folder fails the start-up naming every folder looked in. No
// score file plays the built-in table, saves nothing, and says why in one
// line on standard error. The display is shown as `options` ask, else as
// the settings file keeps it; a window scale asked for that does not fit
// the desktop is refused in one line on standard error, and 2 returned.
int runGizzwick(unsigned seed, const GameFolders& folders, const LaunchOptions& options,
                const GameWatcher& watcher = nullptr);
int runGizzwick(unsigned seed, const GameFolders& folders, const GameWatcher& watcher = nullptr);
