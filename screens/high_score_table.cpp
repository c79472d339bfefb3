/*
 * Keeps the high-score table in memory and moves it to and from hi.dat, whose 35 bytes hold five
 * entries, each a 4-byte little-endian score followed by three name bytes. Loading reads the file,
 * falls back to built-in tables when it is missing or unreadable, otherwise lays the file's bytes
 * over the table, and warns the player on stderr when saves will fail. Saving encodes the whole
 * table through the locked score-file rewrite. A new score is put in with a blank name, shifting
 * the entries below it down and dropping the last one.
 */
#include "screens/high_score_table.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "screens/score_file.h"

HighScoreTable high_scores = {};

void resetHighScores() { high_scores = HighScoreTable{}; }

namespace {

constexpr int kEntries = 5;
constexpr int kNameLength = 3;
// Five entries of 4 score bytes and 3 name bytes: 5 * 7 = 35.
static_assert(kEntries * (4 + kNameLength) == kScoreFileSize, "hi.dat holds the table and no more");

// Every entry gets the same score; the names come from the literal's bytes, three per entry in
// order.
void fill(HighScoreTable& table, int32_t score, const char (&names)[16]) {
  for (int i = 0; i < kEntries; ++i) table.scores[i] = score;
  std::memcpy(table.names, names, sizeof table.names);
}

// Little-endian, whatever the host order: byte b takes bits 8b to 8b+7, so 300 becomes 2C 01 00
// 00, and a negative score keeps its two's-complement bits.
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
  // Starting from the table's own image keeps every byte past `length`: a 6-byte file replaces
  // only the first score and the first two letters of its name.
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

// The first entry the score strictly beats takes it, so a tie ranks below the old entry. With
// scores 9,7,5,3,1, inserting 6 gives 9,7,6,5,3 and returns 2; a score beating none returns -1 and
// changes nothing.
int insertEntry(HighScoreTable& table, int32_t score, const char* name) {
  for (int i = 0; i < kEntries; ++i) {
    if (score <= table.scores[i]) continue;
    // Moving from the bottom up copies each entry before it is overwritten.
    for (int j = kEntries - 2; j >= i; --j) {
      table.scores[j + 1] = table.scores[j];
      std::memcpy(&table.names[kNameLength * (j + 1)], &table.names[kNameLength * j], kNameLength);
    }
    table.scores[i] = score;
    std::memcpy(&table.names[kNameLength * i], name, kNameLength);
    return i;
  }
  return -1;
}

// One whole line in one write, so that it cannot mix with other output.
void tellPlayer(const std::string& what) {
  const std::string line = "Gizzwick: " + what + "\n";
  // A failed write of the message is ignored, so the game goes on.
  ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
  (void)ignored;
}

}  // namespace

void loadHighScores(HighScoreTable& table, std::string path) {
  // Every branch fills the copy, and the caller's table is replaced in one assignment at the end.
  HighScoreTable work = table;
  const ScoreFileContent file = readScoreFile(path);
  switch (file.state) {
    case ScoreFileContent::State::Missing:
      // A missing file gets the defaults with no message.
      fill(work, 5000, "KESTRUNESTUDIO!");
      break;
    case ScoreFileContent::State::Unreadable:
      fill(work, 5000, "KESTRUNESTUDIO!");
      tellPlayer("cannot read " + path + " (" + file.problem +
                 "); playing with the built-in high scores, which will not be saved");
      break;
    case ScoreFileContent::State::ReadError:
      // A failed read gets a different default table from a missing or unreadable file.
      fill(work, 10000, "ORVANTISTEAMS!!");
      tellPlayer("cannot read " + path + " (" + file.problem +
                 "); playing with the built-in high scores, which will not be saved");
      break;
    case ScoreFileContent::State::Read: {
      overlay(work, file.bytes, file.length);
      // Checked at load, so the player hears at once that scores will not be kept.
      const std::string why = whyNotWritable(path);
      if (!why.empty())
        tellPlayer("cannot write " + path + " (" + why + "); the high scores will not be saved");
      break;
    }
  }
  table = work;
}

void saveHighScores(HighScoreTable table, std::string path) {
  // The update ignores what the file holds now: the whole table replaces it.
  const std::string problem = writeScoreFile(
      path,
      [&](const ScoreFileContent&, unsigned char(&out)[kScoreFileSize]) { encode(table, out); });
  if (!problem.empty()) tellPlayer("high scores not saved to " + path + ": " + problem);
}

// Uses the same strict comparison as insertEntry, so true here means insertScore gives a rank of 0
// or more.
bool isHighScore(const HighScoreTable& table, int score) {
  for (int i = kEntries - 1; i >= 0; --i)
    if (score > table.scores[i]) return true;
  return false;
}

// Three spaces: the blank name the name-entry screen fills in.
int insertScore(HighScoreTable& table, int score) { return insertEntry(table, score, "   "); }
