// Helpers shared by the headless tests.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>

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
