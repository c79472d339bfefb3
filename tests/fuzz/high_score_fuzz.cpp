// Fuzzes the reading of "hi.dat", the one file the game reads that a player
// can change: any bytes must load without a crash, and a table that loaded
// from a whole file must save back to the same 35 bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "scores/high_score_table.h"

namespace {

const std::string& scratchPath() {
  static const std::string path = "/tmp/gizzwick-fuzz-" + std::to_string(getpid()) + ".dat";
  return path;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = scratchPath();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  HighScoreTable table{};
  loadHighScores(table, path);
  if (size >= 35) {
    HighScoreSaver().save(table, path);
    std::string saved = readAll(path);
    if (saved.size() != 35 || std::memcmp(saved.data(), data, 35) != 0) std::abort();
  }
  unlink(path.c_str());
  return 0;
}
