#include "app/main_routine.h"

#include <cstdlib>
#include <string>

#include "app/data_file_check.h"
#include "app/main_loop.h"
#include "app/world.h"
#include "platform/platform.h"
#include "platform/screen_size.h"
#include "screens/high_score_table.h"
#include "stage/clocks.h"
#include "stage/present.h"

namespace {

// Where this run keeps the high scores; empty when it cannot keep them.
std::string score_file;
// Why the start-up cannot go on: no data folder was found.
std::string start_problem;
// Why the scores are not kept, when score_file is empty.
std::string scores_problem;

// Whether the table in memory is the one read from hi.dat, which every way
// out then saves.
bool table_read = false;

// A white grid of 16-pixel cells, shown for a moment while nothing else
// happens. It stays in the back buffer, under the title's first frame.
void showStartUpGrid() {
  for (int x = 0; x < kScreenWidth; x += 16) vline(back_buffer, x, 0, kScreenHeight - 1, -1);
  for (int y = 0; y < kScreenHeight; y += 16) hline(back_buffer, 0, y, kScreenWidth - 1, -1);
  presentAcquired(false);
  platform::rest(1500);
}

// What a lost display must not take with it. It runs on whichever thread
// found the display gone and touches nothing but the table and its file.
void saveHighScoresBeforeTheEnd() {
  if (!score_file.empty()) saveHighScores(high_scores, score_file);
}

void loadTheHighScores() {
  if (!score_file.empty()) return loadHighScores(high_scores, score_file);
  useBuiltInHighScores(high_scores);
  tellPlayer(scores_problem + "; the high scores will not be saved");
}

void startUp() {
  platform::initLibrary();
  platform::catchQuitSignals();
  if (!start_problem.empty()) throw start_problem;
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

  buildWorld();
  showStartUpGrid();
  loadTheHighScores();
  // Only from here is the table in memory the player's: before, a lost
  // display would write the default table over the file.
  platform::onLostDisplay(saveHighScoresBeforeTheEnd);
  table_read = true;
  platform::installInt(frame_timer_callback, kFramePeriod);
}

// A quit request ends the main loop after its pass; one that comes during
// the pause, which waits for the player, ends it from inside the pass.
void runMainLoop() {
  try {
    while (program_running) runMainLoopPass();
  } catch (const platform::QuitRequested&) {
  }
}

void shutDown() {
  saveHighScoresBeforeTheEnd();
  // The tear-down empties the table: a display lost from here on has nothing
  // left to save.
  platform::onLostDisplay(nullptr);
  tearDownWorld();
  platform::removeSound();
  platform::removeInt(frame_timer_callback);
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

int runGizzwick(unsigned seed, const GameFolders& folders) {
  score_file = folders.score_file;
  start_problem = folders.data.empty() ? noDataMessage(folders) : "";
  scores_problem = folders.score_problem;
  srand(seed);
  resetMainLoop();
  table_read = false;
  try {
    startUp();
    runMainLoop();
    shutDown();
    return platform::quitSignal() ? 128 + platform::quitSignal() : 0;
  } catch (const std::string& message) {
    // A file that fails in play (one changed since start-up) must not take
    // the scores with it. The tear-down below empties the table.
    if (table_read) saveHighScoresBeforeTheEnd();
    platform::onLostDisplay(nullptr);
    if (platform::graphicsModeSet()) platform::setTextMode();
    platform::showMessage("Error running Gizzwick: " + message);
    tearDownWorld();
    platform::exitLibrary();
    return -1;
  }
}
