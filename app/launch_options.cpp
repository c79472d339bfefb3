/*
 * Turns the command line into LaunchOptions and holds the texts that --help and --version print.
 * Arguments are read left to right. A help or version request returns at once, and a bad argument
 * returns nothing with the reason in `problem`. The display options overwrite each other, so the
 * last one counts.
 */
#include "app/launch_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

// The version is the build's, from the project's definition in CMakeLists.txt,
// so that the program, its manual page and its metainfo never disagree.
#ifndef GIZZWICK_VERSION
#error "GIZZWICK_VERSION must be defined by the build"
#endif

const char* const kUsage =
    "usage: gizzwick [--window | --fullscreen] [--scale N]\n"
    "       gizzwick --help | --version\n"
    "\n"
    "  --window      play in a window\n"
    "  --fullscreen  play full screen, the picture as large as the screen allows\n"
    "  --scale N     play in a window N times 320x240; refused when it does not\n"
    "                fit the desktop\n"
    "  -h, --help    show this text and quit\n"
    "  --version     show the game's version and quit\n"
    "\n"
    "Without an option the game opens as it was last shown; Alt+Enter or F11\n"
    "switches at any moment. The mouse and the keys: see gizzwick(6).\n";

std::string versionLine() { return std::string("gizzwick ") + GIZZWICK_VERSION + "\n"; }

namespace {

// A whole number of 1 or more, and nothing else; 0 otherwise.
int wholeNumber(const char* text) {
  if (!text || !*text) return 0;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  // strtol is checked for an overflow (errno) and for having used every character, and the value
  // is kept to 1 to 1000: "3x" and "2000" give 0, as do a null or empty text.
  if (errno != 0 || *end != '\0' || value < 1 || value > 1000) return 0;
  return int(value);
}

}  // namespace

std::optional<LaunchOptions> parseLaunchOptions(int argc, const char* const* argv,
                                                std::string& problem) {
  LaunchOptions options;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
      options.request = LaunchRequest::Help;
      return options;
    }
    if (std::strcmp(arg, "--version") == 0) {
      options.request = LaunchRequest::Version;
      return options;
    }
    if (std::strcmp(arg, "--window") == 0) {
      options.mode = platform::DisplayMode::Window;
    } else if (std::strcmp(arg, "--fullscreen") == 0) {
      options.mode = platform::DisplayMode::FullScreen;
    } else if (std::strcmp(arg, "--scale") == 0 || std::strncmp(arg, "--scale=", 8) == 0) {
      // arg[7] tells the two forms apart: '=' for "--scale=N", and the end of "--scale" for the
      // spaced form, which takes the next argument and skips it; when no argument is left, the
      // value is nullptr.
      const char* value = arg[7] == '=' ? arg + 8 : (i + 1 < argc ? argv[++i] : nullptr);
      options.scale = wholeNumber(value);
      if (options.scale == 0) {
        problem = std::string("--scale needs a whole number of 1 or more") +
                  (value ? std::string(", not \"") + value + "\"" : "");
        return std::nullopt;
      }
    } else {
      problem = std::string("unknown option \"") + arg + "\"";
      return std::nullopt;
    }
  }
  return options;
}
