// Plays many seeded games through the real main routine on the headless
// platform, title to title, as players of every skill would: some sell well
// for many days and name a high score, some lose their lives on day 1, some
// pause, some leave with Escape. Each run of the program plays a batch of
// games and quits from the title, and the next run starts on the hi.dat it
// left. Built with the sanitizers, it is a hunt for memory errors and leaks
// that only a long life shows; meanwhile it checks what must hold in any
// game, and exits non-zero at the first thing that does not.
//
//   endurance GAMES   (from the run folder, where the data files are)
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/main_routine.h"
#include "platform/headless.h"
#include "scores/high_score_table.h"
#include "scores/score_file.h"
#include "tests/support/players.h"
#include "tests/support/test_support.h"

namespace {

// No game goes on this many days past the last one its player sells on: an
// idle player loses a life every day or two.
constexpr int kDaysAfterTheLastSale = 20;
// A click on the title starts a game within a frame.
constexpr int kFramesToStartAGame = 5;

struct Totals {
  int runs = 0, games = 0, gameOvers = 0, leftWithEscape = 0, days = 0, bonusRounds = 0,
      nameEntries = 0, pauses = 0, bestScore = 0;
  int64_t frames = 0;
};

// The 35 bytes hi.dat holds for `table`.
std::string fileBytes(const HighScoreTable& table) {
  std::string bytes;
  for (int i = 0; i < 5; ++i) {
    for (int k = 0; k < 4; ++k) bytes += char(uint32_t(table.scores[i]) >> (8 * k) & 0xFF);
    bytes.append(table.names + 3 * i, 3);
  }
  return bytes;
}

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// How one game is played, drawn from its seed.
struct Style {
  int sellingDays = 0;      // days in the shop it sells on; then it stands idle
  double idleChance = 0;    // chance, each frame, of standing idle a while
  double wrongThrow = 0;    // chance that a toy goes to a customer who will not pay
  double bonusChasing = 0;  // share of the bonus round spent chasing the toys
  int pauseAt = -1;         // frame of the game at which it pauses, or -1
  double pauseSeconds = 0;
  int escapeOnDay = -1;         // day on which it leaves the game with Escape, or -1
  int titleFrames = 0;          // how long it watches the title before clicking
  std::vector<int> nameClicks;  // cells of the name grid, -1 for "Delete"

  explicit Style(std::mt19937& rng) {
    auto chance = [&](double p) { return std::uniform_real_distribution<>(0, 1)(rng) < p; };
    auto between = [&](int low, int high) {
      return std::uniform_int_distribution<>(low, high)(rng);
    };
    // A quarter end on the first days, a quarter play long enough for a
    // high score or several.
    int kind = between(0, 3);
    sellingDays = kind == 0 ? between(0, 1) : kind == 3 ? between(7, 14) : between(2, 6);
    idleChance = chance(0.5) ? 0 : std::uniform_real_distribution<>(0, 0.01)(rng);
    wrongThrow = std::uniform_real_distribution<>(0, 0.2)(rng);
    bonusChasing = std::uniform_real_distribution<>(0.2, 1)(rng);
    if (chance(0.3)) {
      pauseAt = between(200, 8000);
      pauseSeconds = std::uniform_real_distribution<>(0.05, 3)(rng);
    }
    if (chance(0.1)) escapeOnDay = between(1, std::max(1, sellingDays + 1));
    titleFrames = chance(0.1) ? between(1700, 2000) : between(10, 300);
    for (int n = between(0, 5); n > 0; --n) nameClicks.push_back(chance(0.2) ? -1 : between(0, 37));
  }
};

// The name the grid's clicks enter: three characters at most, "Delete"
// taking the last one back, spaces for the rest.
std::string nameEntered(const std::vector<int>& clicks) {
  static const char* const kRows[2] = {"ABCDEFGHIJKLMNOPQRS", "TUVWXYZ0123456789.!"};
  std::string name;
  for (int cell : clicks) {
    if (cell < 0 && !name.empty()) name.pop_back();
    if (cell >= 0 && name.size() < 3) name += kRows[cell / 19][cell % 19];
  }
  return name + std::string(3 - name.size(), ' ');
}

// Plays the games of one run of the program, a frame at a time, from the
// frames it is shown, and checks them.
class Player {
 public:
  Player(int firstGame, int games, Totals& totals)
      : nextGame_(firstGame), lastGame_(firstGame + games), totals_(totals) {
    newStyle();
  }

  // The first thing that went wrong, or empty.
  const std::string& failure() const { return failure_; }
  // The table as it stood when the player quit.
  const std::string& tableAtQuit() const { return tableAtQuit_; }
  // The table as it stood on the first frame.
  const std::string& tableAtStart() const { return tableAtStart_; }

  // The game of the run, as soon as it is built.
  void watch(Game& game) { game_ = &game; }

  void onFrame(const headless::Frame&) {
    // The start-up grid comes before the table is read.
    if (!failure_.empty() || flow().mode() == GameFlow::Mode::StartUp) return;
    ++totals_.frames;
    if (tableAtStart_.empty()) tableAtStart_ = fileBytes(table());
    checkTable();
    if (flow().inGame()) {
      if (!playing_) beginGame();
      playFrame();
    } else {
      if (playing_) endOfGame();
      if (flow().nameEntryDue())
        nameFrame();
      else
        titleFrame();
    }
    headless::setMouse(x_, y_);
    headless::setMouseButtons(buttons_);
    headless::setKey(KEY_ESC, escape_);
    headless::setKey(KEY_P, pause_);
  }

 private:
  GameFlow& flow() { return game_->flow(); }
  const HighScoreTable& table() { return game_->table(); }

  void fail(const std::string& what) {
    std::ostringstream message;
    message << "game " << nextGame_ - 1 << ", day " << flow().record().dayNumber() << ", frame "
            << frame_ << ": " << what;
    failure_ = message.str();
    // Ends the run as a quit would, the table saved.
    headless::sendQuitSignal(SIGTERM);
  }

  void newStyle() {
    rng_.seed(unsigned(nextGame_) * 7919u + 1);
    style_ = Style(rng_);
    frame_ = 0;
  }

  bool chance(double p) { return std::uniform_real_distribution<>(0, 1)(rng_) < p; }

  // What holds on every frame: five entries, best first.
  void checkTable() {
    for (int i = 1; i < 5; ++i)
      if (table().scores[i] > table().scores[i - 1]) fail("the table is out of order");
  }

  void beginGame() {
    if (!clicked_) fail("a game began without a click");
    playing_ = true;
    clicked_ = false;
    frame_ = 0;
    day_ = 0;
    earnings_ = 0;
    tableBefore_ = table();
    ++nextGame_;
    ++totals_.games;
  }

  void playFrame() {
    ++frame_;
    x_ = 160;
    y_ = 200;
    buttons_ = escape_ = 0;
    const GameState& state = flow().record();
    const int dayNumber = state.dayNumber();
    if (state.earnings() < earnings_) fail("the earnings went down");
    earnings_ = state.earnings();
    const int extraLives = earnings_ < 7000 ? 0 : 1 + (earnings_ - 7000) / 9000;
    if (state.lives() < 0 || state.lives() > 3 + extraLives)
      fail("lives " + std::to_string(state.lives()) + " with $" + std::to_string(earnings_));
    if (state.misses() < 0) fail("misses below zero");
    if (dayNumber != day_) {
      if (dayNumber != day_ + 1) fail("day " + std::to_string(day_) + " went on to another");
      day_ = dayNumber;
      ++totals_.days;
      if (isBonusDay(day_)) ++totals_.bonusRounds;
    }
    if (day_ > std::max(style_.sellingDays, style_.escapeOnDay) + kDaysAfterTheLastSale)
      fail("the game does not end");

    // The pause: P is let go once the game shows it, and pressed again a
    // while later.
    if (pause_) {
      pause_ = 0;
      if (flow().mode() == GameFlow::Mode::Paused) {
        ++totals_.pauses;
        double end = headless::nowSeconds() + style_.pauseSeconds;
        headless::at(end, [] { headless::setKey(KEY_P, true); });
        headless::at(end + 0.05, [] { headless::setKey(KEY_P, false); });
        return;
      }
    }
    if (frame_ == style_.pauseAt) pause_ = 1;
    // Escape comes on its own: a click in the same frame would be the title's.
    if (day_ == style_.escapeOnDay && frame_ % 600 == 599) {
      escape_ = 1;
      return;
    }

    if (isBonusDay(day_)) {
      // Now chasing the lowest toy, now wandering for a second.
      if (frame_ % 60 == 0) chasing_ = chance(style_.bonusChasing);
      if (const Toy* lowest = lowestFallingToy(flow()); lowest && chasing_)
        x_ = lowest->x() + 15;
      else
        x_ = 40 + (frame_ / 60 * 97) % 240;
      return;
    }
    if (day_ > style_.sellingDays || state.brisel().loseTimer() >= 0) return;
    if (idleFor_ > 0) {
      --idleFor_;
      x_ = state.brisel().x() + 15;
      return;
    }
    if (chance(style_.idleChance)) idleFor_ = std::uniform_int_distribution<>(30, 240)(rng_);
    simplePlayerInput(flow(), game_->world().mouse, frame_, x_, y_, buttons_);
    // Now and then a toy goes to whoever will not pay for it: a miss.
    const Toy* held = state.brisel().heldToy();
    if (held != heldBefore_) wrongThrow_ = held && chance(style_.wrongThrow);
    heldBefore_ = held;
    if (held && wrongThrow_ && state.brisel().throwStep() < 0 &&
        !game_->world().mouse.swingMode()) {
      for (int lane = 0; lane < Lanes::kCount; ++lane) {
        const Customer* c = flow().day().lanes().customer(lane);
        if (c && (c->isGirl() ? held->girlsPrice() : held->boysPrice()) == 0) {
          x_ = c->x() + 16;
          break;
        }
      }
    }
  }

  void endOfGame() {
    playing_ = false;
    pause_ = escape_ = 0;
    heldBefore_ = nullptr;
    wrongThrow_ = false;
    const int score = score_ = flow().record().earnings();
    totals_.bestScore = std::max(totals_.bestScore, score);
    rank_ = -1;
    if (flow().record().lives() > 0) {
      ++totals_.leftWithEscape;
      if (style_.escapeOnDay < 0) fail("the game ended with lives left");
    } else {
      ++totals_.gameOvers;
      for (int i = 0; i < 5 && rank_ < 0; ++i)
        if (score > tableBefore_.scores[i]) rank_ = i;
    }
    if (flow().nameEntryDue() != (rank_ >= 0))
      fail("$" + std::to_string(score) + (rank_ >= 0 ? " was not named" : " asked for a name"));
    if (rank_ >= 0) ++totals_.nameEntries;
    finished_ = true;
    frame_ = 0;
  }

  // The name entry: each of the style's clicks, then "END!", one every 20
  // frames.
  void nameFrame() {
    ++frame_;
    x_ = 160;
    y_ = 200;
    buttons_ = 0;
    const int click = frame_ / 20, within = frame_ % 20;
    const size_t count = style_.nameClicks.size();
    if (size_t(click) > count) {
      if (frame_ > 20 * int(count + 3)) fail("the name entry does not end");
      return;
    }
    if (size_t(click) == count) {
      x_ = 160;
      y_ = 155;
    } else if (int cell = style_.nameClicks[size_t(click)]; cell < 0) {
      x_ = 150;
      y_ = 147;
    } else {
      x_ = 84 + 8 * (cell % 19) + 3;
      y_ = 120 + 8 * (cell / 19) + 3;
    }
    buttons_ = within >= 10 && within < 14;
  }

  // The table after a game: the new score in its place under its name, the
  // rest moved down, or as it was.
  void checkTableAfterGame() {
    HighScoreTable expected = tableBefore_;
    if (rank_ >= 0) {
      for (int i = 4; i > rank_; --i) {
        expected.scores[i] = expected.scores[i - 1];
        std::memcpy(expected.names + 3 * i, expected.names + 3 * (i - 1), 3);
      }
      expected.scores[rank_] = score_;
      std::memcpy(expected.names + 3 * rank_, nameEntered(style_.nameClicks).data(), 3);
    }
    if (fileBytes(table()) != fileBytes(expected)) fail("the table after the game is wrong");
  }

  void titleFrame() {
    x_ = 160;
    y_ = 200;
    buttons_ = escape_ = 0;
    if (finished_) {
      checkTableAfterGame();
      finished_ = false;
      newStyle();
    }
    ++frame_;
    if (nextGame_ == lastGame_) {
      // The batch is over: quit from the title.
      if (frame_ == 30) tableAtQuit_ = fileBytes(table());
      escape_ = frame_ == 30;
      if (frame_ > 60) fail("Escape on the title did not quit");
      return;
    }
    if (frame_ > style_.titleFrames && frame_ <= style_.titleFrames + 3) {
      buttons_ = 1;
      clicked_ = true;
    }
    if (frame_ > style_.titleFrames + 3 + kFramesToStartAGame) fail("a click did not start a game");
  }

  int nextGame_, lastGame_;
  Totals& totals_;
  std::mt19937 rng_;
  Style style_{rng_};
  std::string failure_, tableAtQuit_, tableAtStart_;
  HighScoreTable tableBefore_{};
  int x_ = 160, y_ = 200, buttons_ = 0, escape_ = 0, pause_ = 0;
  int frame_ = 0, day_ = 0, earnings_ = 0, score_ = 0, idleFor_ = 0, rank_ = -1;
  bool playing_ = false, clicked_ = false, chasing_ = false, wrongThrow_ = false;
  bool finished_ = false;
  const Toy* heldBefore_ = nullptr;
  Game* game_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  // Games are numbered from FIRST, and each draws its player from its
  // number, so that runs side by side play different games.
  const int games = argc == 2 || argc == 3 ? std::atoi(argv[1]) : 0;
  const int firstGame = argc == 3 ? std::atoi(argv[2]) : 0;
  if (games <= 0 || firstGame < 0) {
    std::fprintf(stderr, "usage: endurance GAMES [FIRST] (from the run folder)\n");
    return 2;
  }
  // At least three runs of the program, twenty games each at most.
  const int perRun = std::max(1, std::min(20, (games + 2) / 3));
  Totals totals;
  const std::string dir = dataDirWithout({});
  const std::string table = dir + "/hi.dat";
  std::string saved;
  for (int first = 0; first < games; first += perRun) {
    headless::reset();
    headless::setKeptPictures(0);
    // Each game lasts an hour of play at the very most.
    headless::setTimeLimit(3600.0 * perRun);
    Player player(firstGame + first, std::min(perRun, games - first), totals);
    headless::onPresent([&](const headless::Frame& f) { player.onFrame(f); });
    int code;
    try {
      ScopedWorkingDir cwd(dir);
      GameFolders here;
      here.data = ".";
      here.score_file = "hi.dat";
      code = runGizzwick(unsigned(firstGame + totals.runs) + 1, here,
                         [&](Game& game) { player.watch(game); });
    } catch (const headless::TimeLimitExceeded&) {
      code = -2;
    }
    ++totals.runs;
    std::string problem = player.failure();
    const std::string file = readFile(table);
    if (problem.empty() && code != 0) problem = "the run ended with " + std::to_string(code);
    if (problem.empty() && !saved.empty() && player.tableAtStart() != saved)
      problem = "the run did not start with the table the last one saved";
    if (problem.empty() && (file.size() != kScoreFileSize || file != player.tableAtQuit()))
      problem = "hi.dat does not hold the table as the run left it";
    if (!problem.empty()) {
      std::fprintf(stderr, "endurance: run %d: %s\n", totals.runs, problem.c_str());
      return 1;
    }
    saved = file;
    std::printf("run %d: %d games so far, %d days, %d bonus rounds, %d name entries\n", totals.runs,
                totals.games, totals.days, totals.bonusRounds, totals.nameEntries);
    std::fflush(stdout);
  }
  std::printf(
      "%d games in %d runs of the program (%lld frames): %d game overs, %d left with Escape; "
      "%d days, %d bonus rounds, %d pauses, %d name entries; best score $%d\n",
      totals.games, totals.runs, static_cast<long long>(totals.frames), totals.gameOvers,
      totals.leftWithEscape, totals.days, totals.bonusRounds, totals.pauses, totals.nameEntries,
      totals.bestScore);
  if (totals.games != games) {
    std::fprintf(stderr, "endurance: %d games of %d were played\n", totals.games, games);
    return 1;
  }
  return 0;
}
