/*
 * Decides, at start-up, which folder the game plays in and where the high scores and display
 * settings are kept. settleGameFolders reads the executable's folder from /proc/self/exe and the
 * XDG and HOME variables. It hands them to chooseGameFolders, which takes the first dataCandidates
 * folder the given test accepts. It then changes the working folder into that folder and makes the
 * player's score folder when the choice needs one. noDataMessage turns the folders tried into the
 * start-up failure.
 */
#include "app/game_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "data/data_files.h"

#ifndef GIZZWICK_DATA_FROM_BIN
#define GIZZWICK_DATA_FROM_BIN "../share/gizzwick"
#endif
#ifndef GIZZWICK_DATA_FALLBACK
#define GIZZWICK_DATA_FALLBACK "/usr/local/share/gizzwick"
#endif

namespace {

// Clean paths make the message that lists them readable, and keep the same
// folder reached two ways from being tried twice.
std::string joined(const std::string& folder, const std::string& rest) {
  // Normalising folds "." and ".." away, so "/opt/g/bin" joined with "../share/gizzwick" gives
  // "/opt/g/share/gizzwick"; a slash left at the end, as after a final ".", is stripped, but a
  // lone "/" stays.
  std::string path = (std::filesystem::path(folder) / rest).lexically_normal().string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool absolute(const char* path) { return path && path[0] == '/'; }

bool holdsDataFiles(const std::string& folder) {
  for (const char* file : data_files::kPaths) {
    struct stat st;
    // One regular file from the list is enough: the first one found ends the search, and a folder
    // holding none, or an empty list, gives false.
    if (::stat(joined(folder, file).c_str(), &st) == 0 && S_ISREG(st.st_mode)) return true;
  }
  return false;
}

std::string executableFolder() {
  std::error_code error;
  // /proc/self/exe is the Linux link to the running executable; an error or a relative target
  // leaves the folder unknown.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !exe.is_absolute()) return "";
  return exe.parent_path().string();
}

// Makes the folder and its missing parents, private to the player as the
// XDG rules ask. Returns why not, or empty once it is there.
std::string makeFolders(const std::string& folder) {
  // Each pass makes one more leading part, the root skipped: "/home/p/g" makes "/home", then
  // "/home/p", then the whole path once find returns npos; a part that exists already is no error.
  for (size_t slash = 1; slash != std::string::npos;) {
    slash = folder.find('/', slash + 1);
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
  }
  struct stat st;
  // An existing file that is not a folder also gives EEXIST, so only this stat proves that a
  // folder is there.
  if (::stat(folder.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return "not a folder";
  return "";
}

}  // namespace

std::vector<std::string> dataCandidates(const std::string& exe_folder,
                                        const InstallLayout& layout) {
  std::vector<std::string> candidates;
  // A folder is added once only: with the executable in "/usr/local/bin", the installed folder and
  // the fallback "/usr/local/share/gizzwick" are one candidate.
  auto add = [&](const std::string& folder) {
    if (std::find(candidates.begin(), candidates.end(), folder) == candidates.end())
      candidates.push_back(folder);
  };
  if (!exe_folder.empty()) {
    add(joined(exe_folder, "."));
    add(joined(exe_folder, layout.data_from_bin));
  }
  add(joined(layout.data_fallback, "."));
  return candidates;
}

const char* const kSettingsFileName = "gizzwick.conf";

std::string playerConfigFolder(const char* xdg_config_home, const char* home) {
  // A relative XDG_CONFIG_HOME is to be ignored, as a relative data home is.
  if (absolute(xdg_config_home)) return joined(xdg_config_home, "gizzwick");
  if (absolute(home)) return joined(home, ".config/gizzwick");
  return "";
}

std::string playerDataFolder(const char* xdg_data_home, const char* home, std::string& problem) {
  // A relative XDG_DATA_HOME is to be ignored: relative to what would it be?
  if (absolute(xdg_data_home)) return joined(xdg_data_home, "gizzwick");
  if (absolute(home)) return joined(home, ".local/share/gizzwick");
  // An empty HOME is reported as not set.
  problem = home && home[0] ? "HOME is not an absolute path" : "HOME is not set";
  return "";
}

GameFolders chooseGameFolders(const Surroundings& where, const InstallLayout& layout,
                              const std::function<bool(const std::string&)>& holds_data) {
  GameFolders folders;
  folders.looked = dataCandidates(where.exe_folder, layout);
  for (const std::string& candidate : folders.looked) {
    if (!holds_data(candidate)) continue;
    folders.data = candidate;
    break;
  }
  if (folders.data.empty()) return folders;
  // Only the executable's own folder keeps the files beside the data; score_folder and
  // settings_folder stay empty there, so nothing is made.
  if (!where.exe_folder.empty() && folders.data == joined(where.exe_folder, ".")) {
    folders.score_file = joined(folders.data, "hi.dat");
    folders.settings_file = joined(folders.data, kSettingsFileName);
    return folders;
  }
  folders.settings_folder = playerConfigFolder(where.xdg_config_home, where.home);
  if (!folders.settings_folder.empty())
    folders.settings_file = joined(folders.settings_folder, kSettingsFileName);
  std::string problem;
  folders.score_folder = playerDataFolder(where.xdg_data_home, where.home, problem);
  if (folders.score_folder.empty())
    folders.score_problem = "no folder for the high scores (" + problem + ")";
  else
    folders.score_file = joined(folders.score_folder, "hi.dat");
  return folders;
}

GameFolders settleGameFolders() {
  Surroundings where;
  where.exe_folder = executableFolder();
  where.xdg_data_home = std::getenv("XDG_DATA_HOME");
  where.xdg_config_home = std::getenv("XDG_CONFIG_HOME");
  where.home = std::getenv("HOME");
  const InstallLayout layout{GIZZWICK_DATA_FROM_BIN, GIZZWICK_DATA_FALLBACK};
  GameFolders folders = chooseGameFolders(where, layout, holdsDataFiles);
  if (folders.data.empty()) return folders;
  // The data paths are relative to the data folder, everywhere in the game.
  if (::chdir(folders.data.c_str()) != 0) {
    // A data folder that cannot be entered is reported as not found, naming only that folder.
    folders.looked = {folders.data};
    folders.data.clear();
    return folders;
  }
  if (!folders.score_folder.empty()) {
    // The settings folder is not made here; only the scores lose their file when their folder
    // cannot be made.
    const std::string why = makeFolders(folders.score_folder);
    if (!why.empty()) {
      folders.score_problem = "cannot make " + folders.score_folder + " (" + why + ")";
      folders.score_file.clear();
    }
  }
  return folders;
}

std::string noDataMessage(const GameFolders& folders) {
  std::string message = "cannot find the data files; looked in ";
  for (size_t i = 0; i < folders.looked.size(); ++i) {
    // Commas go between folders and "and" before the last: three give "a, b and c", one gives just
    // "a".
    if (i > 0) message += i + 1 == folders.looked.size() ? " and " : ", ";
    message += folders.looked[i];
  }
  return message;
}
