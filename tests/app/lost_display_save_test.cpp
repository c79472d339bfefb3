// The save a lost display makes, on the thread that found the display gone,
// while the main thread is putting scores and names' letters into the table:
// every file it writes holds a whole table, never one caught half way
// through a write.
#include <atomic>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless.h"
#include "scores/high_score_table.h"
#include "tests/support/game_fixture.h"

namespace {

using LostDisplaySave = GameFixture;

constexpr int kEntries = 5;
constexpr int kNameLength = 3;

// The name the writer gives the entry of `score`: three letters that tell
// the score, so that a score saved beside another entry's name shows.
std::string nameFor(int32_t score) {
  std::string name;
  for (int k = 0; k < kNameLength; ++k, score /= 26) name += char('A' + score % 26);
  return name;
}

int32_t scoreAt(const std::string& bytes, int entry) {
  uint32_t u = 0;
  for (int b = 0; b < 4; ++b) u |= uint32_t(uint8_t(bytes[size_t(7 * entry + b)])) << (8 * b);
  return int32_t(u);
}

// Why the bytes of a saved hi.dat are not a whole table of this test, or
// empty when they are: 35 bytes; scores in order; each entry either one of
// the built-in table's, or one the writer put in under its own name as far
// as it had been entered (the letters so far, spaces after); no entry
// twice.
std::string whyNotWhole(const std::string& bytes) {
  static const std::set<std::string> builtIn = {"KES", "TRU", "NES", "TUD", "IO!"};
  if (bytes.size() != 35) return "a file of " + std::to_string(bytes.size()) + " bytes";
  std::set<std::string> seen;
  for (int i = 0; i < kEntries; ++i) {
    const int32_t score = scoreAt(bytes, i);
    const std::string name = bytes.substr(size_t(7 * i + 4), kNameLength);
    const std::string entry = std::to_string(score) + " " + name;
    if (i > 0 && score > scoreAt(bytes, i - 1)) return "entry " + entry + " above a lower one";
    if (!seen.insert(std::to_string(score) + (score == 5000 ? name : "")).second)
      return "entry " + entry + " twice";
    if (score == 5000) {
      if (!builtIn.count(name)) return "entry " + entry + " is not a built-in one";
      continue;
    }
    const std::string full = nameFor(score);
    size_t entered = 0;
    while (entered < kNameLength && name[entered] == full[entered]) ++entered;
    if (name.substr(entered) != std::string(kNameLength - entered, ' '))
      return "entry " + entry + " is not under the name " + full + " or the start of it";
  }
  return "";
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Many rounds, each on a fresh hi.dat: the first save of a round writes the
// table as it stands, the later ones merge what it added into the file. The
// writer stands for the main thread: each new score goes in at the top,
// moving every entry down, and its name is entered letter by letter, the
// way the name entry does it. The saver stands for the input thread finding
// the display gone. Without the lock, one save in five to eight catches
// the table mid-move and writes an entry twice or under another's name.
TEST_F(LostDisplaySave, EverySaveIsAWholeTableWhileTheTableIsWritten) {
  constexpr int kRounds = 20;
  constexpr int kSavesARound = 25;
  const std::string dir = makeTempDir();
  int32_t nextScore = 6000;
  int saves = 0;
  std::vector<std::string> faults;
  for (int round = 0; round < kRounds; ++round) {
    const std::string file = dir + "/hi" + std::to_string(round) + ".dat";
    game().loadHighScores(file, "");
    ASSERT_TRUE(headless::lostDisplayHookSet());
    std::atomic<bool> saving{true};
    std::atomic<int> ready{0};
    // Entries the writer has put in, name and all: each save waits for a
    // new one, so that on a busy machine the writer still runs between the
    // saves and no save finds the table untouched.
    std::atomic<int> entries{0};
    HighScoreTable& table = game().table();
    std::thread writer([&] {
      ++ready;
      while (ready.load() < 2) {
      }
      while (saving.load()) {
        const int32_t score = nextScore++;
        const int rank = insertScore(table, score);
        const std::string name = nameFor(score);
        for (int k = 0; k < kNameLength; ++k) setNameLetter(table, rank, k, name[size_t(k)]);
        ++entries;
      }
    });
    std::vector<std::string> saved;
    std::thread saver([&] {
      ++ready;
      while (ready.load() < 2) {
      }
      for (int i = 0; i < kSavesARound; ++i) {
        const int before = entries.load();
        while (entries.load() == before) std::this_thread::yield();
        try {
          headless::loseDisplay();
        } catch (const headless::ProgramEnded& end) {
          EXPECT_EQ(end.exitCode, platform::kLostDisplayExitCode);
        }
        saved.push_back(readFile(file));
      }
      saving = false;
    });
    saver.join();
    writer.join();
    for (const std::string& bytes : saved) {
      ++saves;
      const std::string why = whyNotWhole(bytes);
      if (!why.empty()) faults.push_back("round " + std::to_string(round) + ": " + why);
    }
    ASSERT_GT(scoreAt(saved.back(), 0), 5000) << "the writer's scores reached the file";
  }
  EXPECT_EQ(saves, kRounds * kSavesARound);
  EXPECT_TRUE(faults.empty()) << faults.size() << " of " << saves
                              << " saves not whole, the first: " << faults.front();
}

}  // namespace
