/*
 * Reads and writes the display settings file and picks the display the game opens with. Reading is
 * all or nothing: one line that is not understood returns the defaults and a problem. Writing puts
 * the whole text into path + ".new" and renames it over the file, so a reader finds either the old
 * file or the new one. chooseDisplay puts the command line over the file and bounds the scale by
 * what fits the desktop's work area.
 */
#include "app/display_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/display_layout.h"

namespace {

// The file is a dozen bytes; anything much bigger is not ours.
constexpr std::streamoff kLargestFile = 4096;

// Trims carriage returns as well, so a file with CRLF endings still reads: " scale = 3\r" gives
// "scale = 3". A line of blanks only gives empty.
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The value of a "scale" line: a whole number from 1 to 100; 0 otherwise.
int scaleValue(const std::string& text) {
  // Three digits at most, so atoi cannot overflow and signs are refused: "007" gives 7, while
  // "0100", "+5" and "101" give 0.
  if (text.empty() || text.size() > 3) return 0;
  for (char c : text)
    if (c < '0' || c > '9') return 0;
  const int value = std::atoi(text.c_str());
  return value >= 1 && value <= 100 ? value : 0;
}

// Makes the folder and its missing parents, private to the player.
std::string makeFolders(const std::string& folder) {
  // Makes each prefix that ends before a slash, then the whole path: "/home/u/.cfg/g" tries
  // "/home", "/home/u", "/home/u/.cfg", then all of it. EEXIST counts as made.
  for (size_t slash = 1; slash != std::string::npos;) {
    slash = folder.find('/', slash + 1);
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
  }
  return "";
}

}  // namespace

DisplaySettings readDisplaySettings(const std::string& path, std::string& problem) {
  DisplaySettings defaults, settings;
  struct stat st;
  // The path is looked at before it is opened, so a folder, a pipe or an oversized file is refused
  // without being read.
  if (::stat(path.c_str(), &st) != 0) {
    // No file can be there when a folder on its way is a file: nothing to
    // read, as when it is missing; a write would say what is wrong.
    if (errno != ENOENT && errno != ENOTDIR)
      problem = "cannot read " + path + " (" + std::strerror(errno) + ")";
    return defaults;
  }
  if (!S_ISREG(st.st_mode) || st.st_size > kLargestFile) {
    problem = "cannot read " + path + " (not a settings file)";
    return defaults;
  }
  std::ifstream file(path);
  if (!file) {
    problem = "cannot read " + path + " (" + std::strerror(errno) + ")";
    return defaults;
  }
  std::string line;
  // Blank and comment lines are counted too, so the number in the message matches the one an
  // editor shows.
  for (int number = 1; std::getline(file, line); ++number) {
    const std::string text = trimmed(line);
    if (text.empty() || text[0] == '#') continue;
    const size_t equals = text.find('=');
    // Split at the first '='. With none, the key is the whole text and the value is empty, which
    // no setting accepts.
    const std::string key = trimmed(text.substr(0, equals));
    const std::string value = equals == std::string::npos ? "" : trimmed(text.substr(equals + 1));
    bool understood = false;
    // A later line with the same key wins: "scale = 2" followed by "scale = 3" gives 3.
    if (key == "display" && (value == "window" || value == "fullscreen")) {
      settings.mode =
          value == "window" ? platform::DisplayMode::Window : platform::DisplayMode::FullScreen;
      understood = true;
    } else if (key == "scale" && scaleValue(value) > 0) {
      settings.windowScale = scaleValue(value);
      understood = true;
    }
    if (!understood) {
      problem = "ignoring " + path + ": line " + std::to_string(number) + " is not a setting (\"" +
                text.substr(0, 40) + "\")";
      // Settings already read are dropped too, not only this line.
      return defaults;
    }
  }
  // getline stops at the end of the file by setting failbit; only badbit means a read failed.
  if (file.bad()) {
    problem = "cannot read " + path;
    return defaults;
  }
  return settings;
}

std::string writeDisplaySettings(const std::string& path, const std::string& folder,
                                 const DisplaySettings& settings) {
  if (!folder.empty()) {
    const std::string why = makeFolders(folder);
    if (!why.empty()) return "cannot make " + folder + " (" + why + ")";
  }
  std::ostringstream text;
  text << "# How Gizzwick was last shown. The game rewrites this file when you switch\n"
       << "# with Alt+Enter or F11; you may edit it. display: window or fullscreen;\n"
       << "# scale: the window's size, each pixel of the game shown scale x scale.\n"
       << "display = " << (settings.mode == platform::DisplayMode::Window ? "window" : "fullscreen")
       << "\n";
  // A scale of 0 writes no line, and a file without one reads back as 0.
  if (settings.windowScale > 0) text << "scale = " << settings.windowScale << "\n";
  // The file is written beside the target so the rename replaces it in one step.
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << text.str();
    out.close();
    if (!out) {
      // errno is taken before unlink can change it.
      const std::string why = std::strerror(errno);
      ::unlink(temporary.c_str());
      return "cannot write " + path + " (" + why + ")";
    }
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(temporary.c_str());
    return "cannot write " + path + " (" + why + ")";
  }
  return "";
}

DisplayChoice chooseDisplay(const LaunchOptions& options, const DisplaySettings& settings,
                            const platform::Desktop* desktop) {
  DisplayChoice choice;
  // With a scale but no mode on the command line, a window is chosen.
  choice.mode = options.mode        ? *options.mode
                : options.scale > 0 ? platform::DisplayMode::Window
                                    : settings.mode;
  // Never below 1, even when the work area is smaller than one screen.
  const int largest =
      desktop ? std::max(largestScale(desktop->workWidth, desktop->workHeight), 1) : 2;
  if (options.scale > 0) {
    // Without a desktop to measure, the player's word is taken.
    if (desktop && options.scale > largest) {
      choice.refusal = "a window at scale " + std::to_string(options.scale) + " (" +
                       std::to_string(kScreenWidth * options.scale) + "x" +
                       std::to_string(kScreenHeight * options.scale) +
                       ") does not fit the desktop's work area";
      choice.refusal += " (" + std::to_string(desktop->workWidth) + "x" +
                        std::to_string(desktop->workHeight) + "); the largest that fits is " +
                        std::to_string(largest);
    }
    // Kept even when refused; the refusal only reports it.
    choice.windowScale = options.scale;
  } else {
    const int asked = settings.windowScale;
    // With largest 3, a file's 5 or 0 gives 3.
    choice.windowScale = asked > 0 && asked <= largest ? asked : largest;
  }
  return choice;
}
