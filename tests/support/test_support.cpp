/*
 * Helps headless tests with temporary data folders, hand-made BMP bytes, a scoped change of
 * working folder and a fixture that starts the game library. Each folder from makeTempDir is
 * recorded in a file-scope list whose destructor removes it at program exit. dataDirWithout builds
 * such a folder out of links to the baked files. bmpFile writes the chosen header fields
 * little-endian ahead of pattern or given pixel data.
 */
#include "tests/support/test_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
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
    // Errors are ignored so that a folder a test already removed does not throw during static
    // destruction.
    std::error_code ignored;
    for (const std::string& dir : made) fs::remove_all(dir, ignored);
  }
};
TempDirs temp_dirs;

}  // namespace

std::string makeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "gizzwick-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place in the string's buffer, so `pattern` then holds the real
  // folder's path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  temp_dirs.made.push_back(pattern);
  return pattern;
}

std::string dataDirWithout(std::initializer_list<const char*> missing) {
  std::string dir = makeTempDir();
  for (const char* path : data_files::kPaths) {
    bool skip = false;
    // Names in `missing` must match a kPaths entry exactly; any other name leaves the folder
    // unchanged.
    for (const char* m : missing) skip = skip || std::string(m) == path;
    if (skip) continue;
    fs::path target = fs::path(dir) / path;
    fs::create_directories(target.parent_path());
    fs::create_symlink(fs::path(bakedDataDir()) / path, target);
  }
  return dir;
}

void writeFile(const std::string& path, const std::string& bytes) {
  // Removing first matters for links made by dataDirWithout: writing through the link would change
  // the baked file itself.
  fs::remove(path);
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

namespace {

void putLittleEndian(std::string& bytes, size_t at, uint64_t value, int size) {
  // The low byte goes first; value 0x0102 with size 2 gives the bytes 02 01.
  for (int i = 0; i < size; ++i) bytes[at + size_t(i)] = char(value >> (8 * i) & 0xFF);
}

}  // namespace

std::string bmpFile(const BmpFields& f, const std::string& pixels) {
  std::string data = pixels;
  if (data.empty()) {
    int64_t count = f.pixelBytes;
    if (count < 0) {
      // Rows are padded to a multiple of 4 bytes: width 32 at 24 bits gives 96, width 3 gives 9,
      // rounded up to 12. A negative (top-down) height counts by its size.
      int64_t rowBytes = (int64_t(f.width) * f.bitsPerPixel / 8 + 3) / 4 * 4;
      count = rowBytes * (f.height < 0 ? -int64_t(f.height) : f.height);
      // Above 64 MiB of generated pixels the caller must pass `pixels` instead.
      if (count > (64 << 20)) throw std::invalid_argument("give the pixel bytes of a huge picture");
    }
    for (int64_t i = 0; i < count; ++i) data += char(i * 7 + 3);
  }
  // The header is never shorter than 14 + 40 bytes, so every field written below fits even when
  // infoHeaderSize is smaller; a larger size leaves zeros after them.
  std::string headers(14 + std::max<uint32_t>(f.infoHeaderSize, 40), '\0');
  headers[0] = 'B';
  headers[1] = 'M';
  // The gap is zero when dataOffset is at or before the end of the headers.
  const size_t gap = f.dataOffset > headers.size() ? f.dataOffset - headers.size() : 0;
  // The file size field is the total returned length: headers, gap and data.
  putLittleEndian(headers, 2, headers.size() + gap + data.size(), 4);
  putLittleEndian(headers, 10, f.dataOffset, 4);
  putLittleEndian(headers, 14, f.infoHeaderSize, 4);
  putLittleEndian(headers, 18, uint32_t(f.width), 4);
  putLittleEndian(headers, 22, uint32_t(f.height), 4);
  putLittleEndian(headers, 26, 1, 2);
  putLittleEndian(headers, 28, f.bitsPerPixel, 2);
  putLittleEndian(headers, 30, f.compression, 4);
  putLittleEndian(headers, 34, data.size(), 4);
  return headers + std::string(gap, '\0') + data;
}

// The previous folder is read before the change, and the destructor returns to it.
ScopedWorkingDir::ScopedWorkingDir(const std::string& dir) : previous_(fs::current_path()) {
  fs::current_path(dir);
}

ScopedWorkingDir::~ScopedWorkingDir() { fs::current_path(previous_); }

void HeadlessTest::SetUp() {
  // The headless platform's state is reset before the library starts, so nothing carries over from
  // an earlier test.
  headless::reset();
  platform::initLibrary();
  set_color_depth(16);
  // This converts 24-bit files to 16 bits as they load, matching the 16-bit colour depth set just
  // above.
  set_color_conversion(COLORCONV_24_TO_16);
}

void HeadlessTest::TearDown() { platform::exitLibrary(); }

int rgb16(int r, int g, int b) { return makecol16(r, g, b); }
