#include "scores/high_score_table.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "scores/score_file.h"

namespace {

constexpr int kEntries = 5;
constexpr int kNameLength = 3;
static_assert(kEntries * (4 + kNameLength) == kScoreFileSize, "hi.dat holds the table and no more");

void fill(HighScoreTable& table, int32_t score, const char (&names)[16]) {
  for (int32_t& entry : table.scores) entry = score;
  std::memcpy(table.names, names, sizeof table.names);
}

void putScore(unsigned char* bytes, int32_t score) {
  uint32_t u = static_cast<uint32_t>(score);
  for (int b = 0; b < 4; ++b) bytes[b] = static_cast<unsigned char>(u >> (8 * b));
}

int32_t getScore(const unsigned char* bytes) {
  uint32_t u = 0;
  for (int b = 0; b < 4; ++b) u |= uint32_t(bytes[b]) << (8 * b);
  return static_cast<int32_t>(u);
}

void encode(const HighScoreTable& table, unsigned char (&bytes)[kScoreFileSize]) {
  unsigned char* p = bytes;
  for (int i = 0; i < kEntries; ++i) {
    putScore(p, table.scores[i]);
    p += 4;
    for (int k = 0; k < kNameLength; ++k)
      *p++ = static_cast<unsigned char>(table.names[kNameLength * i + k]);
  }
}

// Lays the first `length` bytes of a file over the table's own, so that a
// file that ends inside a field changes only the bytes it holds.
void overlay(HighScoreTable& table, const unsigned char* bytes, size_t length) {
  unsigned char image[kScoreFileSize];
  encode(table, image);
  std::memcpy(image, bytes, std::min(length, sizeof image));
  const unsigned char* p = image;
  for (int i = 0; i < kEntries; ++i) {
    table.scores[i] = getScore(p);
    p += 4;
    for (int k = 0; k < kNameLength; ++k) table.names[kNameLength * i + k] = char(*p++);
  }
}

int insertEntry(HighScoreTable& table, int32_t score, const char* name, uint32_t added) {
  for (int i = 0; i < kEntries; ++i) {
    if (score <= table.scores[i]) continue;
    for (int j = kEntries - 2; j >= i; --j) {
      table.scores[j + 1] = table.scores[j];
      std::memcpy(&table.names[kNameLength * (j + 1)], &table.names[kNameLength * j], kNameLength);
      table.added[j + 1] = table.added[j];
    }
    table.scores[i] = score;
    std::memcpy(&table.names[kNameLength * i], name, kNameLength);
    table.added[i] = added;
    return i;
  }
  return -1;
}

}  // namespace

// One whole line in one write, so that it cannot mix with other output.
void tellPlayer(const std::string& what) {
  const std::string line = "Gizzwick: " + what + "\n";
  ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
  (void)ignored;
}

void useBuiltInHighScores(HighScoreTable& table) {
  HighScoreTable builtIn{};
  fill(builtIn, 5000, "KESTRUNESTUDIO!");
  std::lock_guard<const TableLock> hold(table.lock);
  builtIn.lastAdded = table.lastAdded;
  table = builtIn;
}

void loadHighScores(HighScoreTable& table, const std::string& path) {
  HighScoreTable work = table;
  std::fill(std::begin(work.added), std::end(work.added), 0);
  const ScoreFileContent file = readScoreFile(path);
  switch (file.state) {
    case ScoreFileContent::State::Missing:
      useBuiltInHighScores(work);
      break;
    case ScoreFileContent::State::Unreadable:
      fill(work, 5000, "KESTRUNESTUDIO!");
      tellPlayer("cannot read " + path + " (" + file.problem +
                 "); playing with the built-in high scores, which will not be saved");
      break;
    case ScoreFileContent::State::ReadError:
      fill(work, 10000, "ORVANTISTEAMS!!");
      tellPlayer("cannot read " + path + " (" + file.problem +
                 "); playing with the built-in high scores, which will not be saved");
      break;
    case ScoreFileContent::State::Read: {
      overlay(work, file.bytes, file.length);
      const std::string why = whyNotWritable(path);
      if (!why.empty())
        tellPlayer("cannot write " + path + " (" + why + "); the high scores will not be saved");
      break;
    }
  }
  std::lock_guard<const TableLock> hold(table.lock);
  table = work;
}

// The file is read again at the moment of saving: another game run from the
// same folder may have saved scores of its own since this one started, and
// writing this table over them would lose them. Saves take turns within the
// game as well: a lost display saves from whichever thread found it out,
// maybe while the main thread saves at exit, or puts a score or a letter
// in: the table is copied under its lock first, and the copy is saved.
void HighScoreSaver::save(const HighScoreTable& shared, const std::string& path) {
  std::lock_guard<std::mutex> turn(turn_);
  const HighScoreTable table = copyHighScores(shared);
  std::vector<uint32_t> merged;
  const std::string problem =
      writeScoreFile(path, [&](const ScoreFileContent& now, unsigned char(&out)[kScoreFileSize]) {
        HighScoreTable result = table;
        if (now.state == ScoreFileContent::State::Read) {
          result = HighScoreTable{};
          overlay(result, now.bytes, now.length);
          for (int i = 0; i < kEntries; ++i) {
            const uint32_t added = table.added[i];
            if (added == 0 || std::find(saved_.begin(), saved_.end(), added) != saved_.end())
              continue;
            insertEntry(result, table.scores[i], &table.names[kNameLength * i], added);
          }
        }
        merged.clear();
        for (uint32_t added : table.added)
          if (added != 0) merged.push_back(added);
        encode(result, out);
      });
  if (problem.empty())
    saved_.insert(saved_.end(), merged.begin(), merged.end());
  else
    tellPlayer("high scores not saved to " + path + ": " + problem);
}

bool isHighScore(const HighScoreTable& table, int score) {
  for (int i = kEntries - 1; i >= 0; --i)
    if (score > table.scores[i]) return true;
  return false;
}

HighScoreTable copyHighScores(const HighScoreTable& table) {
  std::lock_guard<const TableLock> hold(table.lock);
  return table;
}

void setNameLetter(HighScoreTable& table, int entry, int position, char letter) {
  std::lock_guard<const TableLock> hold(table.lock);
  table.names[kNameLength * entry + position] = letter;
}

int insertScore(HighScoreTable& table, int score) {
  std::lock_guard<const TableLock> hold(table.lock);
  // Numbered only when it goes in, so that a number is never given twice.
  if (!isHighScore(table, score)) return -1;
  return insertEntry(table, score, "   ", ++table.lastAdded);
}
