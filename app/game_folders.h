// Where the game finds its data files and keeps the player's high scores,
// wherever it is started from.
//
// A build plays from its run folder, the data baked beside the executable,
// and keeps "hi.dat" there. An installed game reads its data from the
// installed share folder, found from the executable's own place so that a
// moved prefix still works, and keeps "hi.dat" in the player's data folder,
// since the installed folders are not the player's to write into.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Where an install puts the data, as the build was configured.
struct InstallLayout {
  // The data folder relative to the folder of the installed executable,
  // such as "../share/gizzwick".
  std::string data_from_bin;
  // The data folder the build was configured to install into, absolute; the
  // second choice, for an executable whose place cannot be found.
  std::string data_fallback;
};

// What the start-up finds out about where it runs.
struct Surroundings {
  // The folder holding the executable, absolute; empty when unknown.
  std::string exe_folder;
  // The environment's XDG_DATA_HOME, XDG_CONFIG_HOME and HOME; nullptr when
  // unset.
  const char* xdg_data_home = nullptr;
  const char* xdg_config_home = nullptr;
  const char* home = nullptr;
};

// The choice made for one run.
struct GameFolders {
  // The folder to play in, absolute; empty when no candidate held the data.
  std::string data;
  // Every folder looked in for the data, in the order tried.
  std::vector<std::string> looked;
  // Where "hi.dat" is, absolute; empty when the scores cannot be kept.
  std::string score_file;
  // The player's data folder, which must be made (with its parents) before
  // the scores are kept there; empty when "hi.dat" sits beside the data.
  std::string score_folder;
  // Why the scores cannot be kept, when score_file is empty.
  std::string score_problem;
  // Where the display's settings are kept, absolute; empty when nowhere.
  // Beside the data when "hi.dat" is, else in the player's configuration
  // folder, made (with its parents) when the settings are first written.
  std::string settings_file;
  std::string settings_folder;
};

// The folders that may hold the data, most preferred first: the
// executable's own folder, then the installed data folder found from it,
// then the configured one. No folder appears twice; an unknown executable
// folder gives only the configured one.
std::vector<std::string> dataCandidates(const std::string& exe_folder, const InstallLayout& layout);

// The player's data folder for the game: "gizzwick" under XDG_DATA_HOME when
// that is an absolute path, else under HOME's ".local/share". Returns the
// folder, or empty with `problem` set when neither gives an absolute path.
std::string playerDataFolder(const char* xdg_data_home, const char* home, std::string& problem);

// The player's configuration folder for the game: "gizzwick" under
// XDG_CONFIG_HOME when that is an absolute path, else under HOME's
// ".config"; empty when neither gives an absolute path.
std::string playerConfigFolder(const char* xdg_config_home, const char* home);

// The name of the display's settings file in its folder.
extern const char* const kSettingsFileName;

// Picks the first candidate for which `holds_data` is true. Beside the
// executable, "hi.dat" and the settings stay with the data, as in a build's
// run folder; anywhere else they go to the player's data and configuration
// folders.
GameFolders chooseGameFolders(const Surroundings& where, const InstallLayout& layout,
                              const std::function<bool(const std::string&)>& holds_data);

// What the real executable does at start-up: finds its own folder and the
// environment, looks for the data on the disk, makes the player's data
// folder if the choice needs it, and goes into the data folder. A player's
// folder that cannot be made leaves score_file empty and says why in
// score_problem; the data folder not being found leaves data empty.
GameFolders settleGameFolders();

// The start-up failure for a run where no folder held the data: names
// every folder looked in.
std::string noDataMessage(const GameFolders& folders);
