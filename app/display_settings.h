// How the game was last shown, kept between runs in a small text file that a
// person can read and edit:
//
//   # ...
//   display = window
//   scale = 3
//
// "display" is "window" or "fullscreen"; "scale" is the window's size, each
// logical pixel shown as scale x scale. The command line wins over it.
#pragma once

#include <string>

#include "app/launch_options.h"
#include "platform/platform.h"

struct DisplaySettings {
  platform::DisplayMode mode = platform::DisplayMode::FullScreen;
  // The window's scale; 0 for the largest that fits the desktop.
  int windowScale = 0;
};

// The settings in the file at `path`. A missing file gives the defaults and
// no word. A file that cannot be read, or holds a line that is not a known
// setting with a value it may take, gives the defaults and `problem` says
// why, in a few words naming the file.
DisplaySettings readDisplaySettings(const std::string& path, std::string& problem);

// Writes the settings to `path`, the old file replaced only once the new one
// is complete; makes the folder (and its parents) when `folder` is given and
// missing. Returns why not, or empty.
std::string writeDisplaySettings(const std::string& path, const std::string& folder,
                                 const DisplaySettings& settings);

// How the game opens: the command line's wishes over the file's. A scale
// asked for on the command line that does not fit the desktop's work area
// is refused: `refusal` says so, with the largest that fits. The file's
// scale, or none, becomes the largest that fits. Without a desktop to read,
// the scale asked for, else 2.
struct DisplayChoice {
  platform::DisplayMode mode = platform::DisplayMode::FullScreen;
  int windowScale = 2;
  std::string refusal;
};
DisplayChoice chooseDisplay(const LaunchOptions& options, const DisplaySettings& settings,
                            const platform::Desktop* desktop);
