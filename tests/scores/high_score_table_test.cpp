// The high-score table: reading and writing hi.dat byte for byte, the two
// built-in tables, the insertion rule, and a save that fails leaving the old
// file whole.
#include "scores/high_score_table.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

std::string le32(uint32_t v) {
  std::string s;
  for (int b = 0; b < 4; ++b) s += char((v >> (8 * b)) & 0xff);
  return s;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> listDir(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

HighScoreTable makeTable(std::initializer_list<int32_t> scores, const char (&names)[16]) {
  HighScoreTable t;
  int i = 0;
  for (int32_t s : scores) t.scores[i++] = s;
  std::memcpy(t.names, names, 15);
  return t;
}

std::string namesOf(const HighScoreTable& t) { return std::string(t.names, 15); }

void expectTable(const HighScoreTable& t, const std::vector<int32_t>& scores,
                 const std::string& names) {
  EXPECT_EQ(std::vector<int32_t>(t.scores, t.scores + 5), scores);
  EXPECT_EQ(namesOf(t), names);
}

// A file image whose every field differs from the "before" table below, with
// bytes that have no glyph in the font, negative scores and a tail past the
// 35 bytes the game reads.
const std::string kFile = le32(123456789) + std::string("A\0B", 3) + le32(uint32_t(-1)) +
                          "\xff,\x7f" + le32(0x7fffffff) + "  Z" + le32(0x80000000u) +
                          std::string("Q\0\0", 3) + le32(42) + "X,Y" + "TAIL!";
const std::vector<int32_t> kFileScores = {123456789, -1, 0x7fffffff, INT32_MIN, 42};
const std::string kFileNames = std::string("A\0B\xff,\x7f  ZQ\0\0X,Y", 15);

// What `action` writes on standard error. A pipe takes it, as no limit on
// the size of files applies to one.
std::string toldDuring(const std::function<void()>& action) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "(no pipe)";
  fflush(stderr);
  int saved = dup(STDERR_FILENO);
  dup2(pipeEnds[1], STDERR_FILENO);
  close(pipeEnds[1]);
  action();
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::string told;
  char buffer[512];
  ssize_t n;
  while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) told.append(buffer, size_t(n));
  close(pipeEnds[0]);
  return told;
}

// `told` is one line on standard error holding each of `words`.
void expectOneLine(const std::string& told, std::initializer_list<std::string> words) {
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
  for (const std::string& word : words) EXPECT_NE(told.find(word), std::string::npos) << told;
}

class HighScoreTableTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = makeTempDir(); }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name = "hi.dat") const { return dir_ + "/" + name; }

  std::string dir_;
};

TEST_F(HighScoreTableTest, WithoutAFileTheFirstBuiltInTableIsUsedAndSavedBack) {
  HighScoreTable t = makeTable({1, 2, 3, 4, 5}, "abcdefghijklmno");
  loadHighScores(t, path());
  expectTable(t, {5000, 5000, 5000, 5000, 5000}, "KESTRUNESTUDIO!");

  HighScoreSaver().save(t, path());
  std::string expected;
  for (const char* name : {"KES", "TRU", "NES", "TUD", "IO!"}) expected += le32(5000) + name;
  EXPECT_EQ(readFile(path()), expected);
  EXPECT_EQ(listDir(dir_), std::set<std::string>{"hi.dat"}) << "no temporary file is left";
  struct stat st;
  ASSERT_EQ(stat(path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u) << "a new hi.dat is readable like any saved file";
}

TEST_F(HighScoreTableTest, FileOfAnyLengthFillsOnlyTheFieldsItReaches) {
  ASSERT_EQ(kFile.size(), 40u);
  const HighScoreTable before =
      makeTable({0x0a0b0c0d, 0x1a1b1c1d, 0x2a2b2c2d, 0x3a3b3c3d, 0x4a4b4c4d}, "abcdefghijklmno");
  const std::vector<int32_t> oldScores(before.scores, before.scores + 5);
  struct Case {
    size_t length;
    std::vector<int32_t> scores;
    std::string names;
  } cases[] = {
      {0, oldScores, "abcdefghijklmno"},
      {7,
       {123456789, 0x1a1b1c1d, 0x2a2b2c2d, 0x3a3b3c3d, 0x4a4b4c4d},
       std::string("A\0Bdefghijklmno", 15)},
      // Ends two bytes into entry 4's score: its low half comes from the file
      // (42), its high half stays as it was.
      {30, {123456789, -1, 0x7fffffff, INT32_MIN, 0x4a4b002a}, kFileNames.substr(0, 12) + "mno"},
      {34, kFileScores, kFileNames.substr(0, 14) + "o"},
      {35, kFileScores, kFileNames},
      {40, kFileScores, kFileNames},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " bytes");
    writeFile(path(), kFile.substr(0, c.length));
    HighScoreTable t = before;
    loadHighScores(t, path());
    expectTable(t, c.scores, c.names);
  }
}

TEST_F(HighScoreTableTest, ShortFileAtStartUpLeavesZerosBehind) {
  writeFile(path(), kFile.substr(0, 7));
  HighScoreTable t = {};
  loadHighScores(t, path());
  expectTable(t, {123456789, 0, 0, 0, 0}, std::string("A\0B", 3) + std::string(12, '\0'));
}

// A path naming a folder opens as a stream on Linux, and the first read fails
// with EISDIR, which the stream reports as its bad state: a genuine read
// error, not the end of a file.
TEST_F(HighScoreTableTest, HardReadErrorGivesTheSecondBuiltInTable) {
  fs::create_directory(path());
  std::ifstream probe(path(), std::ios::binary);
  ASSERT_TRUE(probe.is_open());
  char c;
  probe.read(&c, 1);
  ASSERT_TRUE(probe.bad()) << "this system reports no read error for a folder";

  HighScoreTable t = makeTable({1, 2, 3, 4, 5}, "abcdefghijklmno");
  expectOneLine(toldDuring([&] { loadHighScores(t, path()); }),
                {path(), "Is a directory", "will not be saved"});
  expectTable(t, {10000, 10000, 10000, 10000, 10000}, "ORVANTISTEAMS!!");
}

TEST_F(HighScoreTableTest, LoadThenSaveReproducesTheFileByteForByte) {
  writeFile(path("in.dat"), kFile);
  HighScoreTable t = {};
  loadHighScores(t, path("in.dat"));
  HighScoreSaver().save(t, path("out.dat"));
  EXPECT_EQ(readFile(path("out.dat")), kFile.substr(0, 35));

  // Saving over a file that is not the one the table came from: this run
  // added no entry, so the file keeps its own table, cut to the 35 bytes of
  // a table, with its access rights.
  writeFile(path("old.dat"), std::string(50, 'x'));
  chmod(path("old.dat").c_str(), 0640);
  HighScoreSaver().save(t, path("old.dat"));
  EXPECT_EQ(readFile(path("old.dat")), std::string(35, 'x'));
  struct stat st;
  ASSERT_EQ(stat(path("old.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(listDir(dir_), (std::set<std::string>{"in.dat", "out.dat", "old.dat"}));
}

TEST_F(HighScoreTableTest, NewScoreGoesBelowEqualOnesAndPushesTheLastOut) {
  const HighScoreTable firstDefault = makeTable({5000, 5000, 5000, 5000, 5000}, "KESTRUNESTUDIO!");
  const HighScoreTable ladder = makeTable({9000, 8000, 7000, 6000, 5000}, "AAABBBCCCDDDEEE");
  const HighScoreTable negative = makeTable({-5, -5, -5, -5, -5}, "AAABBBCCCDDDEEE");
  struct Case {
    const char* label;
    HighScoreTable table;
    int score;
    bool qualifies;
    int rank;
    std::vector<int32_t> scores;
    std::string names;
  } cases[] = {
      {"equal to every entry",
       firstDefault,
       5000,
       false,
       -1,
       {5000, 5000, 5000, 5000, 5000},
       "KESTRUNESTUDIO!"},
      {"one more than every entry",
       firstDefault,
       5001,
       true,
       0,
       {5001, 5000, 5000, 5000, 5000},
       "   KESTRUNESTUD"},
      {"equal to a middle entry",
       ladder,
       7000,
       true,
       3,
       {9000, 8000, 7000, 7000, 6000},
       "AAABBBCCC   DDD"},
      {"beats only the last",
       ladder,
       5001,
       true,
       4,
       {9000, 8000, 7000, 6000, 5001},
       "AAABBBCCCDDD   "},
      {"beats none", ladder, 0, false, -1, {9000, 8000, 7000, 6000, 5000}, "AAABBBCCCDDDEEE"},
      {"negative, beats all", negative, -4, true, 0, {-4, -5, -5, -5, -5}, "   AAABBBCCCDDD"},
      {"negative, beats none", negative, -5, false, -1, {-5, -5, -5, -5, -5}, "AAABBBCCCDDDEEE"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(isHighScore(c.table, c.score), c.qualifies);
    EXPECT_EQ(insertScore(c.table, c.score), c.rank);
    expectTable(c.table, c.scores, c.names);
  }
}

std::string tableBytes(std::vector<int32_t> scores, const std::string& names) {
  std::string bytes;
  for (int i = 0; i < 5; ++i) bytes += le32(uint32_t(scores[i])) + names.substr(3 * i, 3);
  return bytes;
}

// Another game run from the same folder may save between this one's load and
// its save. The save puts in only what this run added, into the file as it
// is then, by the insertion rule, the file's entries counting as the older.
TEST_F(HighScoreTableTest, ASaveMergesThisRunsEntriesIntoTheFileAsItIsNow) {
  const std::string ladder = tableBytes({9000, 8000, 7000, 6000, 5000}, "AAABBBCCCDDDEEE");
  struct Case {
    const char* label;
    std::vector<std::pair<int, const char*>> added;
    std::optional<std::string> atSave;  // none: the file is gone
    std::string saved;
  } cases[] = {
      {"nothing added, the file changed",
       {},
       tableBytes({9500, 9000, 8000, 7000, 6000}, "OTHAAABBBCCCDDD"),
       tableBytes({9500, 9000, 8000, 7000, 6000}, "OTHAAABBBCCCDDD")},
      {"one added, the other game's is higher",
       {{7500, "US "}},
       tableBytes({9500, 9000, 8000, 7000, 6000}, "OTHAAABBBCCCDDD"),
       tableBytes({9500, 9000, 8000, 7500, 7000}, "OTHAAABBBUS CCC")},
      {"one added, equal to the other game's",
       {{7500, "US "}},
       tableBytes({9000, 8000, 7500, 7000, 6000}, "AAABBBOTHCCCDDD"),
       tableBytes({9000, 8000, 7500, 7500, 7000}, "AAABBBOTHUS CCC")},
      {"two equal ones added, kept in their order",
       {{7500, "ONE"}, {7500, "TWO"}},
       tableBytes({9900, 9000, 8000, 7000, 6000}, "OTHAAABBBCCCDDD"),
       tableBytes({9900, 9000, 8000, 7500, 7500}, "OTHAAABBBONETWO")},
      {"one added that the file now beats everywhere",
       {{7500, "US "}},
       tableBytes({9900, 9800, 9700, 9600, 9500}, "VVVWWWXXXYYYZZZ"),
       tableBytes({9900, 9800, 9700, 9600, 9500}, "VVVWWWXXXYYYZZZ")},
      {"the file cut short since",
       {{7500, "US "}},
       le32(123) + "ABC",
       tableBytes({7500, 123, 0, 0, 0}, std::string("US ABC", 6) + std::string(9, '\0'))},
      {"the file gone since",
       {{7500, "US "}},
       std::nullopt,
       tableBytes({9000, 8000, 7500, 7000, 6000}, "AAABBBUS CCCDDD")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    writeFile(path(), ladder);
    HighScoreTable t = {};
    loadHighScores(t, path());
    for (const auto& [score, name] : c.added) {
      int rank = insertScore(t, score);
      ASSERT_GE(rank, 0);
      std::memcpy(&t.names[3 * rank], name, 3);
    }
    if (c.atSave)
      writeFile(path(), *c.atSave);
    else
      fs::remove(path());
    HighScoreSaver().save(t, path());
    EXPECT_EQ(readFile(path()), c.saved);
    EXPECT_EQ(listDir(dir_), std::set<std::string>{"hi.dat"});
  }
}

// A lost display can save the table again after the save at exit: what the
// first save put in, the second must not put in twice.
TEST_F(HighScoreTableTest, ASecondSaveAddsNothingTwice) {
  writeFile(path(), tableBytes({9000, 8000, 7000, 6000, 5000}, "AAABBBCCCDDDEEE"));
  HighScoreTable t = {};
  loadHighScores(t, path());
  std::memcpy(&t.names[3 * insertScore(t, 7500)], "US ", 3);
  const std::string once = tableBytes({9000, 8000, 7500, 7000, 6000}, "AAABBBUS CCCDDD");
  HighScoreSaver saver;
  saver.save(t, path());
  ASSERT_EQ(readFile(path()), once);
  saver.save(t, path());
  EXPECT_EQ(readFile(path()), once);
}

TEST_F(HighScoreTableTest, FailedSaveLeavesNoFileBehind) {
  const HighScoreTable t = makeTable({1, 2, 3, 4, 5}, "abcdefghijklmno");

  // The folder of the target does not exist: nothing can be written.
  expectOneLine(toldDuring([&] { HighScoreSaver().save(t, path("nowhere/hi.dat")); }),
                {"not saved to " + path("nowhere/hi.dat"), "No such file or directory"});
  EXPECT_FALSE(fs::exists(path("nowhere")));

  // The target is a folder with something in it: the new file cannot take
  // its place, and the folder and its content stay.
  writeFile(path("hi.dat/keep"), "kept");
  expectOneLine(toldDuring([&] { HighScoreSaver().save(t, path("hi.dat")); }),
                {"not saved to " + path("hi.dat"), "Is a directory"});
  EXPECT_TRUE(fs::is_directory(path("hi.dat")));
  EXPECT_EQ(readFile(path("hi.dat/keep")), "kept");
  EXPECT_EQ(listDir(dir_), std::set<std::string>{"hi.dat"}) << "the temporary file is removed";
}

// The disk fills up half way through the new file: the previous table must
// survive whole rather than as a cut file.
TEST_F(HighScoreTableTest, WriteCutShortLeavesTheOldFileWhole) {
  const std::string old = kFile.substr(0, 35);
  writeFile(path(), old);

  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  small.rlim_cur = 20;
  auto previousHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string told = toldDuring([&] {
    HighScoreSaver().save(makeTable({1, 2, 3, 4, 5}, "abcdefghijklmno"), path());
  });
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previousHandler);
  expectOneLine(told, {"not saved to " + path(), "File too large"});

  EXPECT_EQ(readFile(path()), old);
  EXPECT_EQ(listDir(dir_), std::set<std::string>{"hi.dat"}) << "the temporary file is removed";
}

}  // namespace
