#include "app/game.h"

#include "platform/platform.h"

Game::Game() : flow_(world_, table_) {}

Game::~Game() { platform::onLostDisplay(nullptr, nullptr); }

void Game::showStartUpGrid() {
  flow_.beginWithGrid([this] {
    if (scoreSource_) readHighScores();
  });
}

void Game::loadHighScores(const std::string& scoreFile, const std::string& problem) {
  scoreSource_ = ScoreSource{scoreFile, problem};
  if (flow_.mode() != GameFlow::Mode::StartUp) readHighScores();
}

void Game::readHighScores() {
  if (scoreSource_->file.empty()) {
    useBuiltInHighScores(table_);
    tellPlayer(scoreSource_->problem + "; the high scores will not be saved");
  } else {
    ::loadHighScores(table_, scoreSource_->file);
    scoreFile_ = scoreSource_->file;
  }
  // Only from here is the table in memory the player's: before, a lost
  // display would write the default table over the file.
  platform::onLostDisplay(saveBeforeTheEnd, this);
}

void Game::saveHighScores() {
  if (!scoreFile_.empty()) saver_.save(table_, scoreFile_);
}

void Game::saveBeforeTheEnd(void* game) { static_cast<Game*>(game)->saveHighScores(); }

void Game::run() {
  try {
    world_.frameClock.start();
    while (!flow_.finished()) {
      // The window manager's close ends the game as a signal does; only
      // the exit code, from the signal, tells them apart.
      if (platform::quitRequested() || platform::takeCloseRequest()) {
        flow_.finishForQuit();
        break;
      }
      runPass();
    }
  } catch (const std::string&) {
    // A file that fails in play must not take the scores with it.
    saveHighScores();
    platform::onLostDisplay(nullptr, nullptr);
    throw;
  }
  world_.frameClock.stop();
  saveHighScores();
  // The game goes from here: a display lost from now on has nothing left
  // to save.
  platform::onLostDisplay(nullptr, nullptr);
}

void Game::keepDisplaySettings(const std::string& file, const std::string& folder,
                               const DisplaySettings& settings) {
  settingsFile_ = file;
  settingsFolder_ = folder;
  display_ = settings;
}

void Game::switchDisplay() {
  using platform::DisplayMode;
  const DisplayMode next = platform::displayMode() == DisplayMode::FullScreen
                               ? DisplayMode::Window
                               : DisplayMode::FullScreen;
  if (!platform::showDisplay(next, display_.windowScale)) return;
  display_.mode = next;
  if (settingsFile_.empty()) return;
  const std::string problem = writeDisplaySettings(settingsFile_, settingsFolder_, display_);
  if (!problem.empty() && !settingsProblemTold_) {
    tellPlayer(problem + "; the display will not be remembered");
    settingsProblemTold_ = true;
  }
}

void Game::runPass() {
  // Answered in every mode, and within the frame: nothing of the game
  // waits for it or is restarted by it.
  if (platform::takeDisplaySwitch()) switchDisplay();
  if (!platform::hasFocus()) flow_.windowUnfocused();
  platform::pollKeyboard();
  flow_.handleKeys();
  flow_.runFrame();
  platform::confinePointer(flow_.keepsPointer());
  // A tick that came while the frame was worked out is not waited for: the
  // next frame waits for one after its present began, so a slow frame is
  // never caught up.
  world_.frameClock.forgetTick();
  world_.canvas.present();
  world_.frameClock.waitForTick();
}
