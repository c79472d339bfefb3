#include "app/main_routine.h"

#include <cstdlib>
#include <string>

#include "app/data_file_check.h"
#include "app/display_settings.h"
#include "app/game.h"
#include "data/window_icon.h"
#include "platform/platform.h"

namespace {

// A start-up the command line asked for and the desktop cannot give: told in
// one line, not in a message box, since the player is at the command line.
struct Refusal {
  std::string line;
};

// The display as the command line and the settings file ask, on this
// desktop; `settings` keeps what the game will remember.
DisplayChoice chooseTheDisplay(const GameFolders& folders, const LaunchOptions& options,
                               DisplaySettings& settings) {
  std::string problem;
  if (!folders.settings_file.empty())
    settings = readDisplaySettings(folders.settings_file, problem);
  if (!problem.empty()) tellPlayer(problem + "; showing the game as at first");
  platform::Desktop desktop;
  const bool known = platform::readDesktop(desktop);
  DisplayChoice choice = chooseDisplay(options, settings, known ? &desktop : nullptr);
  if (!choice.refusal.empty()) throw Refusal{choice.refusal};
  settings.mode = choice.mode;
  settings.windowScale = choice.windowScale;
  return choice;
}

// The game library, the checks of the data and the display: what must stand
// before the game is built. `problem` is why it cannot, when it is known
// already.
void startUp(const std::string& problem, const GameFolders& folders, const LaunchOptions& options,
             DisplaySettings& settings) {
  platform::initLibrary();
  platform::catchQuitSignals();
  if (!problem.empty()) throw problem;
  checkDataFiles();
  platform::setWindowTitle("Gizzwick starring Brisel");
  // The class is the desktop entry's StartupWMClass.
  platform::setWindowClass("gizzwick", "Gizzwick");
  platform::setWindowIcon(kWindowIcon, kWindowIconLength);
  platform::installTimer();
  platform::reserveVoices(6, 1);
  platform::installSound();
  platform::installKeyboard();
  set_color_depth(16);
  set_color_conversion(COLORCONV_24_TO_16);
  // Every picture is decoded here first, so that a bad one is named before
  // any mode is set, and not in play, where the title's pictures and the day
  // backgrounds are loaded again and a failure would end the game.
  checkPictures();
  const DisplayChoice display = chooseTheDisplay(folders, options, settings);
  if (!platform::showDisplay(display.mode, display.windowScale))
    throw std::string("Couldn't initialize a 320x240 or 640x480 graphics mode.");
}

void shutDown() {
  platform::removeSound();
  platform::removeTimer();
  platform::exitLibrary();
}

}  // namespace

int runGizzwick(unsigned seed) {
  GameFolders here;
  here.data = ".";
  here.score_file = "hi.dat";
  return runGizzwick(seed, here);
}

int runGizzwick(unsigned seed, const GameFolders& folders, const GameWatcher& watcher) {
  return runGizzwick(seed, folders, LaunchOptions(), watcher);
}

int runGizzwick(unsigned seed, const GameFolders& folders, const LaunchOptions& options,
                const GameWatcher& watcher) {
  srand(seed);
  try {
    DisplaySettings settings;
    startUp(folders.data.empty() ? noDataMessage(folders) : "", folders, options, settings);
    {
      Game game;
      game.keepDisplaySettings(folders.settings_file, folders.settings_folder, settings);
      if (watcher) watcher(game);
      game.showStartUpGrid();
      game.loadHighScores(folders.score_file, folders.score_problem);
      game.run();
    }
    shutDown();
    return platform::quitSignal() ? 128 + platform::quitSignal() : 0;
  } catch (const Refusal& refusal) {
    tellPlayer(refusal.line);
    platform::exitLibrary();
    return 2;
  } catch (const std::string& message) {
    if (platform::graphicsModeSet()) platform::setTextMode();
    platform::showMessage("Error running Gizzwick: " + message);
    platform::exitLibrary();
    return -1;
  }
}
