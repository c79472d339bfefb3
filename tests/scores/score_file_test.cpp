// hi.dat as a player's folder may hold it: unreadable, read-only, a link, a
// FIFO, in a folder that cannot be written into, shared by two games at once,
// or left half saved by a game that was killed. Each game here is a process
// of its own, run as an ordinary user: root, which the tests usually run as,
// would be let through every permission the cases are about.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "scores/high_score_table.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

// The user root becomes to play: nobody, who owns nothing on the machine.
constexpr uid_t kPlayer = 65534;
constexpr gid_t kPlayerGroup = 65534;
// A game that has not finished loading and saving by then is stuck.
constexpr int kWatchdogSteps = 500;
constexpr long kWatchdogStepNs = 10 * 1000 * 1000;

bool runningAsRoot() { return geteuid() == 0; }

std::string le32(int32_t v) {
  std::string s;
  for (int b = 0; b < 4; ++b) s += char((uint32_t(v) >> (8 * b)) & 0xff);
  return s;
}

// The 35 bytes of a table of five entries.
std::string tableBytes(std::vector<int32_t> scores, const std::string& names) {
  std::string bytes;
  for (int i = 0; i < 5; ++i) bytes += le32(scores[i]) + names.substr(3 * i, 3);
  return bytes;
}

std::string bytesOf(const HighScoreTable& t) {
  return tableBytes(std::vector<int32_t>(t.scores, t.scores + 5), std::string(t.names, 15));
}

const std::string kPlayersTable = tableBytes({9000, 8000, 7000, 6000, 5500}, "AAABBBCCCDDDEEE");
// What a game that scores 7777 as "NEW" makes of the player's table.
const std::string kPlayersTableWithNew =
    tableBytes({9000, 8000, 7777, 7000, 6000}, "AAABBBNEWCCCDDD");
const std::string kBuiltIn = tableBytes({5000, 5000, 5000, 5000, 5000}, "KESTRUNESTUDIO!");
const std::string kBuiltInWithNew = tableBytes({7777, 5000, 5000, 5000, 5000}, "NEWKESTRUNESTUD");

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> listDir(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// Hands a file or folder to the player, who then plays as its owner.
void giveToPlayer(const std::string& path) {
  if (runningAsRoot()) {
    ASSERT_EQ(lchown(path.c_str(), kPlayer, kPlayerGroup), 0) << path;
  }
}

mode_t modeOf(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

ino_t inodeOf(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::string drain(int fd) {
  std::string text;
  char buffer[512];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
  close(fd);
  return text;
}

int lineCount(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

// One game of the player's, in a process of its own: it loads "hi.dat" from
// its working folder, puts in a score of its own, and saves at exit.
struct Game {
  int32_t score = 7777;
  const char* name = "NEW";
  // A limit on the size of the files it writes, for a disk that fills up.
  long fileSizeLimit = -1;
  // Whether running over that limit kills it, as it would by default.
  bool killedByLimit = false;
  // Whether it waits to be told before it saves (see release).
  bool gated = false;

  pid_t pid = -1;
  int loadedFd = -1, toldLoadingFd = -1, toldSavingFd = -1, goFd = -1;

  // Starts the game in `dir`. A gated game tells, through the loaded table,
  // that it has loaded, and saves only once released.
  void start(const std::string& dir) {
    int loaded[2], toldLoading[2], toldSaving[2], go[2];
    ASSERT_EQ(pipe(loaded), 0);
    ASSERT_EQ(pipe(toldLoading), 0);
    ASSERT_EQ(pipe(toldSaving), 0);
    ASSERT_EQ(pipe(go), 0);
    pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) play(dir, loaded[1], toldLoading[1], toldSaving[1], go[0]);
    close(loaded[1]);
    close(toldLoading[1]);
    close(toldSaving[1]);
    close(go[0]);
    loadedFd = loaded[0];
    toldLoadingFd = toldLoading[0];
    toldSavingFd = toldSaving[0];
    goFd = go[1];
  }

  // The table it loaded, once it has loaded it.
  std::string loaded() {
    char bytes[35];
    size_t got = 0;
    ssize_t n;
    while (got < sizeof bytes && (n = read(loadedFd, bytes + got, sizeof bytes - got)) > 0)
      got += size_t(n);
    return std::string(bytes, got);
  }

  void release() {
    char go = 'g';
    EXPECT_EQ(write(goFd, &go, 1), 1);
  }

  // Waits for the game to end; a game still running after a few seconds is
  // stuck, and is killed. Returns its wait status, or -1 when it was stuck.
  int finish() {
    close(loadedFd);
    close(goFd);
    int status = 0;
    for (int step = 0; step < kWatchdogSteps; ++step) {
      if (waitpid(pid, &status, WNOHANG) == pid) return status;
      struct timespec pause = {0, kWatchdogStepNs};
      nanosleep(&pause, nullptr);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }

  std::string toldLoading() { return drain(toldLoadingFd); }
  std::string toldSaving() { return drain(toldSavingFd); }

 private:
  // The child: no test macros here, only its exit code. 2: it could not
  // become the player; 3: the pipes failed.
  [[noreturn]] void play(const std::string& dir, int loaded, int toldLoading, int toldSaving,
                         int go) {
    if (chdir(dir.c_str()) != 0) _exit(3);
    if (runningAsRoot() && (setgroups(0, nullptr) != 0 || setgid(kPlayerGroup) != 0 ||
                            setuid(kPlayer) != 0 || setuid(0) == 0))
      _exit(2);
    if (dup2(toldLoading, STDERR_FILENO) < 0) _exit(3);
    HighScoreTable table = {};
    loadHighScores(table, "hi.dat");
    const std::string bytes = bytesOf(table);
    if (write(loaded, bytes.data(), bytes.size()) != ssize_t(bytes.size())) _exit(3);
    int rank = insertScore(table, score);
    if (rank >= 0) std::memcpy(&table.names[3 * rank], name, 3);
    if (gated) {
      char g;
      if (read(go, &g, 1) != 1) _exit(3);
    }
    if (dup2(toldSaving, STDERR_FILENO) < 0) _exit(3);
    if (fileSizeLimit >= 0) {
      if (!killedByLimit) signal(SIGXFSZ, SIG_IGN);
      struct rlimit limit = {rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    }
    HighScoreSaver().save(table, "hi.dat");
    _exit(0);
  }
};

class ScoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = makeTempDir();
    // The player must reach the folders the cases are made in.
    ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
  }

  // The folders of the cases hold no write permission for anyone who is not
  // root; give it back so that they can be removed.
  void TearDown() override {
    for (const auto& e : fs::recursive_directory_iterator(root_))
      if (e.is_directory() && !e.is_symlink()) chmod(e.path().c_str(), 0755);
  }

  // A new folder of the player's.
  std::string folder(const std::string& name) {
    std::string dir = root_ + "/" + name;
    fs::create_directories(dir);
    giveToPlayer(dir);
    return dir;
  }

  // A file of the player's holding `bytes`, with access rights `mode`.
  void playersFile(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
    writeFile(path, bytes);
    giveToPlayer(path);
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
  }

  // Waits for `game` to end; fails if it got stuck or could not play.
  void finishPlaying(Game& game) {
    int status = game.finish();
    ASSERT_NE(status, -1) << "the game got stuck and was killed";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the game failed (2: could not become the player); status " << status;
  }

  std::string root_;
};

// What one game does with each kind of hi.dat: what it shows, what it says
// on standard error at start and at exit, and what it leaves on the disk.
TEST_F(ScoreFileTest, EachKindOfFileIsReadAndSavedOrLeftAlone) {
  struct Case {
    const char* what;
    // Makes hi.dat in the game's folder and returns that folder.
    std::function<std::string()> make;
    std::string loaded;
    // Words of the one line said at start-up and of the one said at exit,
    // or empty for nothing said.
    std::vector<std::string> toldLoading, toldSaving;
    Game game;
    std::function<void(const std::string& dir)> check;
  } cases[] = {
      {"missing",
       [&] { return folder("missing"); },
       kBuiltIn,
       {},
       {},
       {},
       [](const std::string& dir) {
         EXPECT_EQ(readFile(dir + "/hi.dat"), kBuiltInWithNew);
         EXPECT_EQ(modeOf(dir + "/hi.dat") & 07777, 0644u);
         EXPECT_EQ(listDir(dir), std::set<std::string>{"hi.dat"});
       }},
      {"unreadable",
       [&] {
         std::string dir = folder("unreadable");
         playersFile(dir + "/hi.dat", kPlayersTable, 0);
         return dir;
       },
       kBuiltIn,
       {"cannot read hi.dat", "Permission denied", "will not be saved"},
       {"not saved to hi.dat", "Permission denied"},
       {},
       [](const std::string& dir) {
         EXPECT_EQ(modeOf(dir + "/hi.dat") & 07777, 0u);
         EXPECT_EQ(listDir(dir), std::set<std::string>{"hi.dat"});
         // Readable again, for a test not run as root to look inside.
         chmod((dir + "/hi.dat").c_str(), 0600);
         EXPECT_EQ(readFile(dir + "/hi.dat"), kPlayersTable);
       }},
      {"read-only",
       [&] {
         std::string dir = folder("read-only");
         playersFile(dir + "/hi.dat", kPlayersTable, 0444);
         return dir;
       },
       kPlayersTable,
       {"cannot write hi.dat", "Permission denied", "will not be saved"},
       {"not saved to hi.dat", "Permission denied"},
       {},
       [](const std::string& dir) {
         EXPECT_EQ(readFile(dir + "/hi.dat"), kPlayersTable);
         EXPECT_EQ(modeOf(dir + "/hi.dat") & 07777, 0444u);
         EXPECT_EQ(listDir(dir), std::set<std::string>{"hi.dat"});
       }},
      {"writable, in a folder that is not",
       [&] {
         std::string dir = folder("closed-folder");
         playersFile(dir + "/hi.dat", kPlayersTable + "tail past the table");
         chmod(dir.c_str(), 0555);
         return dir;
       },
       kPlayersTable,
       {},
       {},
       {},
       [](const std::string& dir) {
         EXPECT_EQ(readFile(dir + "/hi.dat"), kPlayersTableWithNew);
         EXPECT_EQ(listDir(dir), std::set<std::string>{"hi.dat"});
       }},
      {"missing, in a folder that is not writable",
       [&] {
         std::string dir = folder("closed-and-empty");
         chmod(dir.c_str(), 0555);
         return dir;
       },
       kBuiltIn,
       {},
       {"not saved to hi.dat", "Permission denied"},
       {},
       [](const std::string& dir) { EXPECT_TRUE(listDir(dir).empty()); }},
      {"a link from a closed folder to a file in another",
       [&] {
         std::string elsewhere = folder("elsewhere");
         playersFile(elsewhere + "/scores.dat", kPlayersTable, 0640);
         std::string dir = folder("linked");
         fs::create_symlink("../elsewhere/scores.dat", dir + "/hi.dat");
         giveToPlayer(dir + "/hi.dat");
         chmod(dir.c_str(), 0555);
         return dir;
       },
       kPlayersTable,
       {},
       {},
       {},
       [&](const std::string& dir) {
         EXPECT_EQ(fs::read_symlink(dir + "/hi.dat"), "../elsewhere/scores.dat");
         EXPECT_EQ(listDir(dir), std::set<std::string>{"hi.dat"});
         EXPECT_EQ(readFile(root_ + "/elsewhere/scores.dat"), kPlayersTableWithNew);
         EXPECT_EQ(modeOf(root_ + "/elsewhere/scores.dat") & 07777, 0640u);
         EXPECT_EQ(listDir(root_ + "/elsewhere"), std::set<std::string>{"scores.dat"});
       }},
      {"a link to nothing",
       [&] {
         std::string dir = folder("dangling");
         fs::create_symlink("scores.dat", dir + "/hi.dat");
         giveToPlayer(dir + "/hi.dat");
         return dir;
       },
       kBuiltIn,
       {},
       {},
       {},
       [](const std::string& dir) {
         EXPECT_TRUE(S_ISLNK(modeOf(dir + "/hi.dat")));
         EXPECT_EQ(readFile(dir + "/scores.dat"), kBuiltInWithNew);
         EXPECT_EQ(listDir(dir), (std::set<std::string>{"hi.dat", "scores.dat"}));
       }},
      {"a link to a device",
       [&] {
         std::string dir = folder("device");
         fs::create_symlink("/dev/zero", dir + "/hi.dat");
         giveToPlayer(dir + "/hi.dat");
         return dir;
       },
       kBuiltIn,
       {"cannot read hi.dat", "not a regular file", "will not be saved"},
       {"not saved to hi.dat", "not a regular file"},
       {},
       [](const std::string& dir) {
         EXPECT_EQ(fs::read_symlink(dir + "/hi.dat"), "/dev/zero");
         EXPECT_EQ(listDir(dir), std::set<std::string>{"hi.dat"});
         EXPECT_TRUE(S_ISCHR(modeOf("/dev/zero")));
       }},
      {"a FIFO",
       [&] {
         std::string dir = folder("fifo");
         EXPECT_EQ(mkfifo((dir + "/hi.dat").c_str(), 0644), 0);
         giveToPlayer(dir + "/hi.dat");
         return dir;
       },
       kBuiltIn,
       {"cannot read hi.dat", "not a regular file", "will not be saved"},
       {"not saved to hi.dat", "not a regular file"},
       {},
       [](const std::string& dir) {
         EXPECT_TRUE(S_ISFIFO(modeOf(dir + "/hi.dat")));
         EXPECT_EQ(listDir(dir), std::set<std::string>{"hi.dat"});
       }},
      {"a disk that fills up while saving",
       [&] {
         std::string dir = folder("full");
         playersFile(dir + "/hi.dat", kPlayersTable);
         return dir;
       },
       kPlayersTable,
       {},
       {"not saved to hi.dat", "File too large"},
       [] {
         Game g;
         g.fileSizeLimit = 20;
         return g;
       }(),
       [](const std::string& dir) {
         EXPECT_EQ(readFile(dir + "/hi.dat"), kPlayersTable);
         EXPECT_EQ(listDir(dir), std::set<std::string>{"hi.dat"});
       }},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = c.make();
    const ino_t inode = inodeOf(dir + "/hi.dat");
    Game& game = c.game;
    game.start(dir);
    const std::string loaded = game.loaded();
    ASSERT_NO_FATAL_FAILURE(finishPlaying(game));
    EXPECT_EQ(loaded, c.loaded);
    const std::string toldLoading = game.toldLoading(), toldSaving = game.toldSaving();
    EXPECT_EQ(lineCount(toldLoading), c.toldLoading.empty() ? 0 : 1) << toldLoading;
    for (const std::string& word : c.toldLoading)
      EXPECT_NE(toldLoading.find(word), std::string::npos) << toldLoading;
    EXPECT_EQ(lineCount(toldSaving), c.toldSaving.empty() ? 0 : 1) << toldSaving;
    for (const std::string& word : c.toldSaving)
      EXPECT_NE(toldSaving.find(word), std::string::npos) << toldSaving;
    c.check(dir);
    if (inode != 0 && !c.toldSaving.empty()) {
      EXPECT_EQ(inodeOf(dir + "/hi.dat"), inode) << "a file not saved is the same file";
    }
  }
}

// Two games run from the same folder, both loaded before either saved: the
// one that quits last must keep the score of the one that quit first.
TEST_F(ScoreFileTest, TwoGamesInOneFolderKeepBothScores) {
  const std::string dir = folder("shared");
  playersFile(dir + "/hi.dat", kPlayersTable);
  Game first, second;
  first.score = 8500;
  first.name = "ONE";
  second.score = 7000;  // equal to an entry: goes below it
  second.name = "TWO";
  for (Game* game : {&first, &second}) {
    game->gated = true;
    game->start(dir);
    ASSERT_EQ(game->loaded(), kPlayersTable);
  }
  first.release();
  ASSERT_EQ(first.finish(), 0);
  second.release();
  ASSERT_EQ(second.finish(), 0);
  EXPECT_EQ(readFile(dir + "/hi.dat"),
            tableBytes({9000, 8500, 8000, 7000, 7000}, "AAAONEBBBCCCTWO"));
  EXPECT_EQ(listDir(dir), std::set<std::string>{"hi.dat"});
  EXPECT_TRUE(first.toldSaving().empty());
  EXPECT_TRUE(second.toldSaving().empty());
}

// Five games, all started before the file exists, all saving at the same
// moment: every score is in, however their saves meet.
TEST_F(ScoreFileTest, GamesSavingAtOnceTakeTurns) {
  const std::string dir = folder("crowd");
  const char* names[] = {"G1 ", "G2 ", "G3 ", "G4 ", "G5 "};
  Game games[5];
  for (int i = 0; i < 5; ++i) {
    games[i].score = 6001 + i;
    games[i].name = names[i];
    games[i].gated = true;
    games[i].start(dir);
    ASSERT_EQ(games[i].loaded(), kBuiltIn);
  }
  for (Game& game : games) game.release();
  for (Game& game : games) EXPECT_EQ(game.finish(), 0);
  EXPECT_EQ(readFile(dir + "/hi.dat"),
            tableBytes({6005, 6004, 6003, 6002, 6001}, "G5 G4 G3 G2 G1 "));
  EXPECT_EQ(listDir(dir), std::set<std::string>{"hi.dat"});
}

// A game killed in the middle of its save leaves its half-written table
// beside hi.dat; the next save clears it away, and nothing else.
TEST_F(ScoreFileTest, TheNextSaveRemovesWhatAKilledSaveLeft) {
  const std::string dir = folder("killed");
  playersFile(dir + "/hi.dat", kPlayersTable);
  // Files of the player's whose names are close to the game's own.
  const std::set<std::string> players = {"hi.dat.backup", "hi.dat.saving-old",
                                         "hi.dat.saving-ab_cde", "scores.dat.saving-abcdef"};
  for (const std::string& name : players) playersFile(dir + "/" + name, kPlayersTable);

  Game killed;
  killed.score = 9999;
  killed.fileSizeLimit = 20;
  killed.killedByLimit = true;
  killed.start(dir);
  int status = killed.finish();
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;
  std::set<std::string> left = listDir(dir);
  for (const std::string& name : players) left.erase(name);
  left.erase("hi.dat");
  left.erase("hi.dat.lock");
  ASSERT_EQ(left.size(), 1u) << "the killed save left its new table";
  EXPECT_EQ(left.begin()->rfind("hi.dat.saving-", 0), 0u) << *left.begin();
  EXPECT_EQ(readFile(dir + "/hi.dat"), kPlayersTable);

  EXPECT_EQ(killed.toldLoading(), "");
  killed.toldSaving();

  Game next;
  next.start(dir);
  ASSERT_NO_FATAL_FAILURE(finishPlaying(next));
  EXPECT_EQ(next.toldSaving(), "");
  std::set<std::string> expected = players;
  expected.insert("hi.dat");
  EXPECT_EQ(listDir(dir), expected);
  EXPECT_EQ(readFile(dir + "/hi.dat"), kPlayersTableWithNew);
}

}  // namespace
