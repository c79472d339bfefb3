// What the player may say on the command line: how to show the game, or to
// be told how to start it or which version it is.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"

// What a run is for: the game, or only a text about it on standard output.
enum class LaunchRequest { Play, Help, Version };

struct LaunchOptions {
  // --window or --fullscreen, when given; the last one given counts.
  std::optional<platform::DisplayMode> mode;
  // --scale N: the window's scale, 1 or more; 0 when not given. Given alone
  // it asks for a window.
  int scale = 0;
  // Help or Version when --help (-h) or --version was given: the game is
  // not started.
  LaunchRequest request = LaunchRequest::Play;
};

// How the game is started: the synopsis, every option, and where the keys
// are told. --help prints it; a command line that is refused prints it after
// the problem.
extern const char* const kUsage;

// The line --version prints: the program's name and the version it was
// built as, with the line's end.
std::string versionLine();

// Reads the arguments after the program's name. Returns the options, or
// nothing with `problem` saying what was wrong: an option the game does not
// know, --scale without a whole number of 1 or more after it. --help (-h)
// and --version end the reading where they stand, so that a player asking
// for help gets it whatever follows.
std::optional<LaunchOptions> parseLaunchOptions(int argc, const char* const* argv,
                                                std::string& problem);
