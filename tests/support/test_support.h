// Helpers shared by the headless tests.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

// The folder the build baked the data files into.
std::string bakedDataDir();

// A fresh empty folder under the system's temporary folder.
std::string makeTempDir();

// A folder holding every baked data file (as links) except `missing`.
std::string dataDirWithout(std::initializer_list<const char*> missing);

// Writes `bytes` to `path`, replacing any file or link there.
void writeFile(const std::string& path, const std::string& bytes);

// The fields of a BMP file that a test chooses; the defaults make a plain
// 32x32 24-bit picture, as the game's sprites are.
struct BmpFields {
  int32_t width = 32;
  int32_t height = 32;
  uint16_t bitsPerPixel = 24;
  uint32_t compression = 0;
  uint32_t infoHeaderSize = 40;
  // Where the pixel data starts; zeros fill any gap after the headers.
  uint32_t dataOffset = 54;
  // The bytes of pixel data after the gap; -1 for every row, padded to 4.
  int64_t pixelBytes = -1;
};

// A BMP file with these fields. The pixel data is a pattern of bytes, or
// `pixels` when it is given.
std::string bmpFile(const BmpFields& fields, const std::string& pixels = "");

// Changes the working folder for the lifetime of the object.
class ScopedWorkingDir {
 public:
  explicit ScopedWorkingDir(const std::string& dir);
  ~ScopedWorkingDir();

 private:
  std::string previous_;
};

// A test with the game library started headless in 16-bit colour, as the
// game draws, and the platform double reset.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// The 16-bit colour of an RGB triple, as the game's bitmaps hold it.
int rgb16(int r, int g, int b);
