// What the player may say on the command line: how to show the game.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"

struct LaunchOptions {
  // --window or --fullscreen, when given; the last one given counts.
  std::optional<platform::DisplayMode> mode;
  // --scale N: the window's scale, 1 or more; 0 when not given. Given alone
  // it asks for a window.
  int scale = 0;
};

// The one line that says how the game is started.
extern const char* const kUsage;

// Reads the arguments after the program's name. Returns the options, or
// nothing with `problem` saying what was wrong: an option the game does not
// know, --scale without a whole number of 1 or more after it.
std::optional<LaunchOptions> parseLaunchOptions(int argc, const char* const* argv,
                                                std::string& problem);
