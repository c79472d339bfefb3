#include "tests/support/test_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "data/data_files.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

std::string bakedDataDir() { return GIZZWICK_DATA_DIR; }

namespace {

// The temporary folders made by this test run, removed when it ends.
struct TempDirs {
  std::vector<std::string> made;
  ~TempDirs() {
    std::error_code ignored;
    for (const std::string& dir : made) fs::remove_all(dir, ignored);
  }
};
TempDirs temp_dirs;

}  // namespace

std::string makeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "gizzwick-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  temp_dirs.made.push_back(pattern);
  return pattern;
}

std::string dataDirWithout(std::initializer_list<const char*> missing) {
  std::string dir = makeTempDir();
  for (const char* path : data_files::kPaths) {
    bool skip = false;
    for (const char* m : missing) skip = skip || std::string(m) == path;
    if (skip) continue;
    fs::path target = fs::path(dir) / path;
    fs::create_directories(target.parent_path());
    fs::create_symlink(fs::path(bakedDataDir()) / path, target);
  }
  return dir;
}

void writeFile(const std::string& path, const std::string& bytes) {
  fs::remove(path);
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

ScopedWorkingDir::ScopedWorkingDir(const std::string& dir) : previous_(fs::current_path()) {
  fs::current_path(dir);
}

ScopedWorkingDir::~ScopedWorkingDir() { fs::current_path(previous_); }

void HeadlessTest::SetUp() {
  headless::reset();
  platform::initLibrary();
  set_color_depth(16);
  set_color_conversion(COLORCONV_24_TO_16);
}

void HeadlessTest::TearDown() { platform::exitLibrary(); }

int rgb16(int r, int g, int b) { return makecol16(r, g, b); }
