// One run of the game: everything it uses, owned here for the whole run
// (the world, the high-score table and the game flow with the record, the
// rounds and the screens), and the main loop that runs it a frame at a
// time.
#pragma once

#include <optional>
#include <string>

#include "app/display_settings.h"
#include "app/game_flow.h"
#include "scores/high_score_table.h"
#include "stage/world.h"

class Game {
 public:
  // Builds the world from the data files in the working folder and the
  // title of a fresh game, with an empty table. The random generator must
  // be seeded: the belt's toys are its first draws. A picture that does
  // not decode throws its "Error loading file: ..." message.
  Game();
  // Stops looking out for a lost display: the table goes with the game.
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // The run begins with a white grid of 16-pixel cells, shown for a second
  // and a half before the title, as a mode of the main loop: a quit or a
  // switch of the display meanwhile is answered within the frame. The table
  // is read as the grid ends.
  void showStartUpGrid();

  // Reads the table from `scoreFile` (at once, or as the start-up grid
  // ends); with no file to keep the scores in (empty), plays the built-in
  // table and says why (`problem`) in one line on standard error. From then
  // on the table is the player's, and every way out saves it: the end of the
  // loop, a failure in play, a lost display. A quit before then writes
  // nothing.
  void loadHighScores(const std::string& scoreFile, const std::string& problem);

  // The main loop: one pass a frame, paced by the 60 Hz frame clock, until
  // the player quits from the title or a quit is asked for from outside (a
  // signal, the window manager's close), which is answered within the
  // frame. Then the table is saved.
  // A failure thrown in play (a picture changed since start-up) saves the
  // table before it goes on.
  void run();

  // How the display was shown at start-up, and where to keep it (empty for
  // nowhere; `folder` is made when missing): each switch is written there.
  void keepDisplaySettings(const std::string& file, const std::string& folder,
                           const DisplaySettings& settings);

  // One pass of the main loop: a switch of the display when asked for, a
  // pause when the window has lost the focus, the keys, one frame of the
  // current mode, the pointer kept in the window or let go, the present, and
  // the wait for the next frame tick (cut short by a quit).
  void runPass();

  // Switches between a window and full screen, whatever the game is doing,
  // and keeps the new mode in the settings file.
  void switchDisplay();
  const DisplaySettings& displaySettings() const { return display_; }

  World& world() { return world_; }
  GameFlow& flow() { return flow_; }
  HighScoreTable& table() { return table_; }

 private:
  void readHighScores();
  void saveHighScores();
  // What a lost display must not take with it. It runs on whichever thread
  // found the display gone, maybe while the main thread puts a score or a
  // letter into the table, and touches nothing but the table and its file:
  // the save copies the table under the table's lock, which those writes
  // take too, so the file never gets a table half made.
  static void saveBeforeTheEnd(void* game);

  World world_;
  HighScoreTable table_{};
  GameFlow flow_;
  HighScoreSaver saver_;
  // Where this run keeps the table, once it is read; empty before, and when
  // it cannot keep it.
  std::string scoreFile_;
  // Where the table is to be read from (empty for nowhere, and why), kept
  // while the start-up grid shows.
  struct ScoreSource {
    std::string file;
    std::string problem;
  };
  std::optional<ScoreSource> scoreSource_;
  // The display as now shown, and where it is kept.
  DisplaySettings display_;
  std::string settingsFile_;
  std::string settingsFolder_;
  // A problem writing the settings is told once.
  bool settingsProblemTold_ = false;
};
