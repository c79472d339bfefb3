// The baked data files, read back with readers of their own (not the
// baker's writers), as the game's loaders will see them.

#include <gtest/gtest.h>
#include <mpg123.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/data_files.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const std::string kRun = GIZZWICK_RUN_DIR;

Bytes readAll(const std::string& relative) {
  std::ifstream in(kRun + "/" + relative, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t le(const Bytes& b, std::size_t at, int size) {
  std::uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | b.at(at + i);
  return v;
}

bool endsWith(const std::string& s, const char* tail) {
  const std::size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

std::vector<std::string> pathsEndingIn(const char* extension) {
  std::vector<std::string> out;
  for (const char* p : data_files::kPaths)
    if (endsWith(p, extension)) out.push_back(p);
  return out;
}

struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool clear() const { return r == 255 && g == 0 && b == 255; }
};

// A 24-bit BI_RGB bitmap, top row first; ok is false with a reason otherwise.
struct Bitmap {
  bool ok = false;
  std::string problem;
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Bitmap loadBitmap(const std::string& relative) {
  Bitmap bmp;
  const Bytes b = readAll(relative);
  auto fail = [&](std::string why) {
    bmp.problem = std::move(why);
    return bmp;
  };
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return fail("not a BMP");
  if (le(b, 2, 4) != b.size()) return fail("file size field disagrees with the file");
  if (le(b, 14, 4) < 40) return fail("older header than BITMAPINFOHEADER");
  const auto width = static_cast<std::int32_t>(le(b, 18, 4));
  const auto height = static_cast<std::int32_t>(le(b, 22, 4));
  if (le(b, 26, 2) != 1 || le(b, 28, 2) != 24) return fail("not 24 bits per pixel");
  if (le(b, 30, 4) != 0) return fail("compressed (not BI_RGB)");
  if (width <= 0 || height <= 0) return fail("not a positive bottom-up size");
  const std::size_t offset = le(b, 10, 4);
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  if (offset + rowBytes * height > b.size()) return fail("pixel data cut short");
  bmp.width = width;
  bmp.height = height;
  for (int y = 0; y < height; ++y) {
    const std::size_t row = offset + rowBytes * (height - 1 - y);
    for (int x = 0; x < width; ++x)
      bmp.pixels.push_back({b[row + 3 * x + 2], b[row + 3 * x + 1], b[row + 3 * x]});
  }
  bmp.ok = true;
  return bmp;
}

const std::array<const char*, 4> kStrips = {"font/font.bmp", "font/fontred.bmp",
                                            "font/fontblue.bmp", "font/fontyellow.bmp"};
constexpr int kSpaceGlyph = 26;

TEST(BakedData, IsExactlyTheFilesTheGameChecks) {
  std::set<std::string> expected(data_files::kPaths.begin(), data_files::kPaths.end());
  ASSERT_EQ(expected.size(), data_files::kPaths.size()) << "the game's list names a file twice";
  std::set<std::string> found;
  for (const char* folder : {"bg", "cursor", "font", "music", "sound", "sprites"}) {
    ASSERT_TRUE(fs::is_directory(kRun + "/" + folder)) << folder;
    for (const auto& entry : fs::recursive_directory_iterator(kRun + "/" + folder))
      if (!entry.is_directory()) found.insert(fs::relative(entry.path(), kRun).generic_string());
  }
  EXPECT_EQ(found, expected);
}

// The size each picture is drawn at; the first matching prefix wins.
struct DrawnSize {
  const char* prefix;
  int width;
  int minHeight, maxHeight;
};
const DrawnSize kDrawnSizes[] = {
    {"bg/", 320, 240, 240},
    {"cursor/", 16, 16, 16},
    {"font/", 384, 8, 8},
    {"sprites/belt/", 16, 22, 22},
    {"sprites/customers/", 32, 32, 32},
    {"sprites/toys/", 32, 32, 32},
    {"sprites/brisel/", 32, 32, 32},
    {"sprites/etc/gizzwicklogo", 150, 1, 128},
    {"sprites/etc/", 8, 8, 8},
};

TEST(BakedData, SecondBakeIsByteForByteTheSame) {
  // Baked files are compared and shipped as they are, so the same assets must
  // always give the same bytes: no clocks, no unseeded noise, no stray state.
  const fs::path again = fs::temp_directory_path() / ("gizzbake-again-" + std::to_string(getpid()));
  const std::string command = std::string("\"") + GIZZBAKE + "\" \"" + GIZZWICK_ASSETS_DIR +
                              "\" \"" + again.string() + "\" > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* path : data_files::kPaths) {
    std::ifstream in(again / path, std::ios::binary);
    const Bytes second(std::istreambuf_iterator<char>(in), {});
    EXPECT_TRUE(second == readAll(path)) << path << " came out different";
  }
  fs::remove_all(again);
}

TEST(BakedData, PicturesAre24BitUncompressedOfTheirDrawnSize) {
  for (const auto& path : pathsEndingIn(".bmp")) {
    SCOPED_TRACE(path);
    const Bitmap bmp = loadBitmap(path);
    ASSERT_TRUE(bmp.ok) << bmp.problem;
    const DrawnSize* size = nullptr;
    for (const auto& s : kDrawnSizes)
      if (!size && path.rfind(s.prefix, 0) == 0) size = &s;
    ASSERT_NE(size, nullptr) << "no drawn size known for this picture";
    EXPECT_EQ(bmp.width, size->width);
    EXPECT_GE(bmp.height, size->minHeight);
    EXPECT_LE(bmp.height, size->maxHeight);
    const auto clear =
        std::count_if(bmp.pixels.begin(), bmp.pixels.end(), [](Rgb p) { return p.clear(); });
    EXPECT_LT(clear, static_cast<long>(bmp.pixels.size())) << "nothing but the mask colour";
    // Backgrounds are copied whole onto the screen, so a mask pixel would show as magenta.
    if (path.rfind("bg/", 0) == 0) {
      EXPECT_EQ(clear, 0);
    }
  }
}

TEST(BakedData, FontStripsShareOneGlyphShapeInFourColours) {
  std::vector<Bitmap> strips;
  for (const char* path : kStrips) strips.push_back(loadBitmap(path));
  for (std::size_t s = 0; s < strips.size(); ++s) {
    SCOPED_TRACE(kStrips[s]);
    ASSERT_TRUE(strips[s].ok) << strips[s].problem;
    ASSERT_EQ(strips[s].width, 384);
    ASSERT_EQ(strips[s].height, 8);
  }
  const Bitmap& white = strips[0];
  for (int glyph = 0; glyph < 48; ++glyph) {
    int ink = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 8 * glyph; x < 8 * glyph + 8; ++x) ink += !white.at(x, y).clear();
    if (glyph == kSpaceGlyph) {
      EXPECT_EQ(ink, 0) << "the space draws something";
    } else {
      EXPECT_GT(ink, 8) << "glyph " << glyph << " is (nearly) blank";
    }
  }
  for (std::size_t a = 0; a < strips.size(); ++a)
    for (std::size_t b = a + 1; b < strips.size(); ++b) {
      int sameMask = 0, sameColour = 0;
      for (std::size_t i = 0; i < white.pixels.size(); ++i) {
        const Rgb pa = strips[a].pixels[i], pb = strips[b].pixels[i];
        sameMask += pa.clear() == pb.clear();
        sameColour += !pa.clear() && pa == pb;
      }
      EXPECT_EQ(sameMask, static_cast<int>(white.pixels.size()))
          << kStrips[a] << " and " << kStrips[b] << " differ in shape";
      EXPECT_EQ(sameColour, 0) << kStrips[a] << " and " << kStrips[b] << " share ink colours";
    }
}

TEST(BakedData, CursorTipIsTheHotSpot) {
  const Bitmap cursor = loadBitmap("cursor/cursor.bmp");
  ASSERT_TRUE(cursor.ok) << cursor.problem;
  // The game draws the cursor 4 pixels up and left of the mouse.
  EXPECT_FALSE(cursor.at(4, 4).clear());
  for (int y = 0; y < cursor.height; ++y)
    for (int x = 0; x < cursor.width; ++x)
      if (x < 4 || y < 4) {
        EXPECT_TRUE(cursor.at(x, y).clear()) << "ink at " << x << "," << y << " is beyond the tip";
      }
}

TEST(BakedData, SoundsAreAudible16BitPcmWithHeadroom) {
  const int ceiling = static_cast<int>(32767 * std::pow(10.0, -1.0 / 20.0));  // -1 dBFS
  const int floor = static_cast<int>(32767 * std::pow(10.0, -12.0 / 20.0));   // clearly audible
  for (const auto& path : pathsEndingIn(".wav")) {
    SCOPED_TRACE(path);
    const Bytes b = readAll(path);
    ASSERT_GE(b.size(), 44u);
    ASSERT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    ASSERT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE");
    std::size_t at = 12;
    std::uint32_t format = 0, bits = 0, channels = 0, rate = 0;
    std::vector<std::int16_t> samples;
    while (at + 8 <= b.size()) {
      const std::string id(b.begin() + at, b.begin() + at + 4);
      const std::uint32_t size = le(b, at + 4, 4);
      ASSERT_LE(at + 8 + size, b.size()) << id << " chunk runs past the end";
      if (id == "fmt ") {
        format = le(b, at + 8, 2);
        channels = le(b, at + 10, 2);
        rate = le(b, at + 12, 4);
        bits = le(b, at + 22, 2);
      } else if (id == "data") {
        for (std::size_t i = 0; i + 1 < size; i += 2)
          samples.push_back(static_cast<std::int16_t>(le(b, at + 8 + i, 2)));
      }
      at += 8 + size + (size & 1);
    }
    EXPECT_EQ(format, 1u) << "not PCM";
    EXPECT_EQ(bits, 16u);
    EXPECT_TRUE(channels == 1 || channels == 2);
    EXPECT_TRUE(rate >= 8000 && rate <= 48000) << rate;
    ASSERT_FALSE(samples.empty());
    int peak = 0;
    for (auto s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LE(peak, ceiling) << "louder than -1 dBFS";
    EXPECT_GE(peak, floor) << "too quiet to hear";
  }
}

TEST(BakedData, MusicDecodesAsMpeg1LayerIIIAt44100) {
  // The game's stream takes a twentieth of the file as its buffer, counted in
  // decoded frames (1152 stereo 16-bit samples); under 20 of those it stays silent.
  const std::size_t shortest = 20 * 1152 * 2 * 2;
  for (const auto& path : pathsEndingIn(".mp3")) {
    SCOPED_TRACE(path);
    EXPECT_GE(fs::file_size(kRun + "/" + path), shortest);
    mpg123_handle* mh = mpg123_new(nullptr, nullptr);
    ASSERT_NE(mh, nullptr);
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    ASSERT_EQ(mpg123_open(mh, (kRun + "/" + path).c_str()), MPG123_OK);
    int frames = 0, peak = 0, result = 0;
    long rate = 0;
    int channels = 0, encoding = 0;
    mpg123_frameinfo info{};
    do {
      off_t number = 0;
      unsigned char* audio = nullptr;
      size_t bytes = 0;
      result = mpg123_decode_frame(mh, &number, &audio, &bytes);
      if (result == MPG123_NEW_FORMAT) {
        mpg123_getformat(mh, &rate, &channels, &encoding);
        mpg123_info(mh, &info);
      }
      if (result == MPG123_OK) {
        ++frames;
        for (size_t i = 0; i + 1 < bytes; i += 2) {
          std::int16_t s;
          std::memcpy(&s, audio + i, 2);
          peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
      }
    } while (result == MPG123_OK || result == MPG123_NEW_FORMAT);
    EXPECT_EQ(result, MPG123_DONE) << mpg123_strerror(mh);
    mpg123_close(mh);
    mpg123_delete(mh);
    EXPECT_EQ(info.version, MPG123_1_0);
    EXPECT_EQ(info.layer, 3);
    EXPECT_EQ(rate, 44100);
    EXPECT_GE(frames, 20);
    EXPECT_GT(peak, 1000) << "decodes to silence";
  }
}

}  // namespace
