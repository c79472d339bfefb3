#include "screens/high_score_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

HighScoreTable high_scores = {};

void resetHighScores() { high_scores = HighScoreTable{}; }

namespace {

constexpr int kEntries = 5;
constexpr int kNameLength = 3;
constexpr int kFileSize = kEntries * (4 + kNameLength);

void fill(HighScoreTable& table, int32_t score, const char (&names)[16]) {
  for (int i = 0; i < kEntries; ++i) table.scores[i] = score;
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

// Writes all of `bytes` to `fd`, going on after a partial write.
bool writeAll(int fd, const unsigned char* bytes, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= size_t(n);
  }
  return true;
}

}  // namespace

void loadHighScores(HighScoreTable& table, std::string path) {
  HighScoreTable work = table;
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    fill(work, 5000, "KESTRUNESTUDIO!");
  } else {
    // Each field is read on top of its current bytes, so a file that ends
    // inside a score changes only the low bytes it holds. Once the end is
    // reached every further read stores nothing.
    for (int i = 0; i < kEntries; ++i) {
      unsigned char score[4];
      putScore(score, work.scores[i]);
      in.read(reinterpret_cast<char*>(score), sizeof score);
      work.scores[i] = getScore(score);
      for (int k = 0; k < kNameLength; ++k) in.read(&work.names[kNameLength * i + k], 1);
    }
    if (in.bad()) fill(work, 10000, "ORVANTISTEAMS!!");
  }
  table = work;
}

// The new table goes to a temporary file beside the old one and is renamed
// over it only when every byte has reached the disk: a full disk, a failed
// write or a crash half way leaves the previous table whole instead of a cut
// or empty hi.dat.
void saveHighScores(HighScoreTable table, std::string path) {
  unsigned char bytes[kFileSize];
  unsigned char* p = bytes;
  for (int i = 0; i < kEntries; ++i) {
    putScore(p, table.scores[i]);
    p += 4;
    for (int k = 0; k < kNameLength; ++k)
      *p++ = static_cast<unsigned char>(table.names[kNameLength * i + k]);
  }

  std::string temp = path + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return;
  // mkstemp makes the file private to its owner; keep the old file's access
  // rights, or give a new one the usual readable ones.
  struct stat old;
  ::fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  bool written = writeAll(fd, bytes, sizeof bytes) && ::fsync(fd) == 0;
  written = (::close(fd) == 0) && written;
  if (!written || ::rename(temp.c_str(), path.c_str()) != 0) ::unlink(temp.c_str());
}

bool isHighScore(const HighScoreTable& table, int score) {
  for (int i = kEntries - 1; i >= 0; --i)
    if (score > table.scores[i]) return true;
  return false;
}

int insertScore(HighScoreTable& table, int score) {
  for (int i = 0; i < kEntries; ++i) {
    if (score <= table.scores[i]) continue;
    for (int j = kEntries - 2; j >= i; --j) {
      table.scores[j + 1] = table.scores[j];
      std::memcpy(&table.names[kNameLength * (j + 1)], &table.names[kNameLength * j], kNameLength);
    }
    table.scores[i] = score;
    std::memset(&table.names[kNameLength * i], ' ', kNameLength);
    return i;
  }
  return -1;
}
