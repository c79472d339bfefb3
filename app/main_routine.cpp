#include "app/main_routine.h"

#include <cstdlib>
#include <string>

#include "app/data_file_check.h"
#include "app/game.h"
#include "platform/platform.h"

namespace {

// The game library, the checks of the data and the graphics mode: what must
// stand before the game is built. `problem` is why it cannot, when it is
// known already.
void startUp(const std::string& problem) {
  platform::initLibrary();
  platform::catchQuitSignals();
  if (!problem.empty()) throw problem;
  checkDataFiles();
  platform::setWindowTitle("Gizzwick starring Brisel");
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
  if (!platform::setFullscreenMode())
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
  srand(seed);
  try {
    startUp(folders.data.empty() ? noDataMessage(folders) : "");
    {
      Game game;
      if (watcher) watcher(game);
      game.showStartUpGrid();
      game.loadHighScores(folders.score_file, folders.score_problem);
      game.run();
    }
    shutDown();
    return platform::quitSignal() ? 128 + platform::quitSignal() : 0;
  } catch (const std::string& message) {
    if (platform::graphicsModeSet()) platform::setTextMode();
    platform::showMessage("Error running Gizzwick: " + message);
    platform::exitLibrary();
    return -1;
  }
}
