// The choice of the data folder and of the place of "hi.dat", from where the
// executable is, what holds the data and the environment.
#include "app/game_folders.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const InstallLayout kLayout{"../share/gizzwick", "/usr/local/share/gizzwick"};

struct Case {
  const char* what;
  std::string exe_folder;
  // The folders that the lambda passed to chooseGameFolders reports as holding the data; any other
  // folder counts as empty, and an empty set makes every candidate fail.
  std::set<std::string> with_data;
  // A null pointer stands for an unset variable; the cases show that an empty or relative value is
  // ignored like an unset one.
  const char* xdg_data_home;
  const char* home;
  std::string data;
  std::string score_file;
  std::string score_folder;
  // The reason no score file was chosen; it stays empty whenever a score file is found, and also
  // when no data folder is found at all.
  std::string score_problem;
  std::string settings_file;
};

TEST(GameFolders, ChoosesTheDataFolderAndThePlaceOfTheScores) {
  // The first case shows the executable's own folder is tried before both layout folders:
  // /usr/local/share/gizzwick also has the data there, yet /src/build/run wins. hi.dat then stays
  // beside the data with an empty score_folder, so nothing has to be created. In the "/usr/bin"
  // cases, the relative layout folder resolves against the executable's folder: "/usr/bin" with
  // "../share/gizzwick" gives "/usr/share/gizzwick".
  const Case cases[] = {
      {"a build's run folder keeps hi.dat beside the data",
       "/src/build/run",
       {"/src/build/run", "/usr/local/share/gizzwick"},
       "/x",
       "/home/p",
       "/src/build/run",
       "/src/build/run/hi.dat",
       "",
       "",
       "/src/build/run/gizzwick.conf"},
      {"an installed game keeps hi.dat in the player's folder",
       "/usr/bin",
       {"/usr/share/gizzwick"},
       nullptr,
       "/home/p",
       "/usr/share/gizzwick",
       "/home/p/.local/share/gizzwick/hi.dat",
       "/home/p/.local/share/gizzwick",
       "",
       "/home/p/.config/gizzwick/gizzwick.conf"},
      {"a moved prefix is found from the executable, not the configured one",
       "/opt/g/bin",
       {"/opt/g/share/gizzwick", "/usr/local/share/gizzwick"},
       nullptr,
       "/home/p",
       "/opt/g/share/gizzwick",
       "/home/p/.local/share/gizzwick/hi.dat",
       "/home/p/.local/share/gizzwick",
       "",
       "/home/p/.config/gizzwick/gizzwick.conf"},
      {"an unknown executable folder falls back to the configured one",
       "",
       {"/usr/local/share/gizzwick"},
       nullptr,
       "/home/p",
       "/usr/local/share/gizzwick",
       "/home/p/.local/share/gizzwick/hi.dat",
       "/home/p/.local/share/gizzwick",
       "",
       "/home/p/.config/gizzwick/gizzwick.conf"},
      {"an absolute XDG_DATA_HOME comes before HOME",
       "/usr/bin",
       {"/usr/share/gizzwick"},
       "/data/p/",
       "/home/p",
       "/usr/share/gizzwick",
       "/data/p/gizzwick/hi.dat",
       "/data/p/gizzwick",
       "",
       "/home/p/.config/gizzwick/gizzwick.conf"},
      {"a relative XDG_DATA_HOME is ignored",
       "/usr/bin",
       {"/usr/share/gizzwick"},
       "data",
       "/home/p",
       "/usr/share/gizzwick",
       "/home/p/.local/share/gizzwick/hi.dat",
       "/home/p/.local/share/gizzwick",
       "",
       "/home/p/.config/gizzwick/gizzwick.conf"},
      {"an empty XDG_DATA_HOME is ignored",
       "/usr/bin",
       {"/usr/share/gizzwick"},
       "",
       "/home/p",
       "/usr/share/gizzwick",
       "/home/p/.local/share/gizzwick/hi.dat",
       "/home/p/.local/share/gizzwick",
       "",
       "/home/p/.config/gizzwick/gizzwick.conf"},
      {"XDG_DATA_HOME alone is enough",
       "/usr/bin",
       {"/usr/share/gizzwick"},
       "/data/p",
       nullptr,
       "/usr/share/gizzwick",
       "/data/p/gizzwick/hi.dat",
       "/data/p/gizzwick",
       "",
       ""},
      {"no HOME: the scores are not kept",
       "/usr/bin",
       {"/usr/share/gizzwick"},
       nullptr,
       nullptr,
       "/usr/share/gizzwick",
       "",
       "",
       "no folder for the high scores (HOME is not set)",
       ""},
      {"an empty HOME counts as none",
       "/usr/bin",
       {"/usr/share/gizzwick"},
       "rel",
       "",
       "/usr/share/gizzwick",
       "",
       "",
       "no folder for the high scores (HOME is not set)",
       ""},
      {"a relative HOME would move with the working folder",
       "/usr/bin",
       {"/usr/share/gizzwick"},
       nullptr,
       "home/p",
       "/usr/share/gizzwick",
       "",
       "",
       "no folder for the high scores (HOME is not an absolute path)",
       ""},
      {"no folder holds the data", "/opt/g/bin", {}, nullptr, "/home/p", "", "", "", "", ""},
  };
  // Each case builds its own Surroundings, so fields a case leaves out keep their defaults.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Surroundings where;
    where.exe_folder = c.exe_folder;
    where.xdg_data_home = c.xdg_data_home;
    where.home = c.home;
    const GameFolders folders = chooseGameFolders(
        where, kLayout, [&](const std::string& folder) { return c.with_data.count(folder) > 0; });
    // All five results are checked in every case, so a case also proves which fields stay empty.
    EXPECT_EQ(folders.data, c.data);
    EXPECT_EQ(folders.score_file, c.score_file);
    EXPECT_EQ(folders.score_folder, c.score_folder);
    EXPECT_EQ(folders.score_problem, c.score_problem);
    EXPECT_EQ(folders.settings_file, c.settings_file);
  }
}

// XDG_CONFIG_HOME is used only when it is absolute, and then HOME is not needed. Otherwise the
// file goes under HOME/.config, and a relative HOME gives no settings file.
TEST(GameFolders, KeepsTheSettingsInThePlayersConfigurationFolder) {
  const struct {
    const char* xdg_config_home;
    const char* home;
    std::string settings_file;
  } cases[] = {
      {"/cfg/p", "/home/p", "/cfg/p/gizzwick/gizzwick.conf"},
      {"/cfg/p", nullptr, "/cfg/p/gizzwick/gizzwick.conf"},
      {"cfg", "/home/p", "/home/p/.config/gizzwick/gizzwick.conf"},
      {"", "/home/p", "/home/p/.config/gizzwick/gizzwick.conf"},
      {nullptr, "home/p", ""},
  };
  for (const auto& c : cases) {
    // The rows carry no description, so the expected path names the failing row; the last row
    // traces as an empty string.
    SCOPED_TRACE(c.settings_file);
    Surroundings where;
    where.exe_folder = "/usr/bin";
    where.xdg_config_home = c.xdg_config_home;
    where.home = c.home;
    const GameFolders folders = chooseGameFolders(
        where, kLayout, [](const std::string& folder) { return folder == "/usr/share/gizzwick"; });
    // The folder is the file's parent: "/cfg/p/gizzwick/gizzwick.conf" cut at its last '/' gives
    // "/cfg/p/gizzwick". An empty file means an empty folder.
    EXPECT_EQ(folders.settings_file, c.settings_file);
    // Made on the first write, not at start-up.
    EXPECT_EQ(folders.settings_folder,
              c.settings_file.empty() ? "" : c.settings_file.substr(0, c.settings_file.rfind('/')));
  }
}

// `looked` lists the candidate folders in the order they were tried, with no folder listed twice.
TEST(GameFolders, LooksInEachFolderOnceAndNamesThemAll) {
  struct LookCase {
    const char* what;
    std::string exe_folder;
    InstallLayout layout;
    std::vector<std::string> looked;
    std::string message;
  };
  // In the second case, /usr/local/bin with "../share/gizzwick" resolves to
  // /usr/local/share/gizzwick, the configured folder, so it appears once. With an unknown
  // executable folder, only the configured folder is tried.
  const LookCase cases[] = {
      {"beside, from the executable, then configured",
       "/opt/g/bin",
       kLayout,
       {"/opt/g/bin", "/opt/g/share/gizzwick", "/usr/local/share/gizzwick"},
       "cannot find the data files; looked in /opt/g/bin, /opt/g/share/gizzwick and "
       "/usr/local/share/gizzwick"},
      {"the configured prefix is the executable's",
       "/usr/local/bin",
       kLayout,
       {"/usr/local/bin", "/usr/local/share/gizzwick"},
       "cannot find the data files; looked in /usr/local/bin and /usr/local/share/gizzwick"},
      {"the executable's folder unknown",
       "",
       kLayout,
       {"/usr/local/share/gizzwick"},
       "cannot find the data files; looked in /usr/local/share/gizzwick"},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The check answers no for every folder, so every candidate is tried and recorded.
    const GameFolders folders =
        chooseGameFolders(Surroundings{c.exe_folder, nullptr, nullptr, "/home/p"}, c.layout,
                          [](const std::string&) { return false; });
    EXPECT_EQ(folders.looked, c.looked);
    // The message joins the folders with commas and puts "and" before the last one; a single
    // folder gets no "and".
    EXPECT_EQ(noDataMessage(folders), c.message);
  }
}

}  // namespace
