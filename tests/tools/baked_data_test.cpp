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
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "data/window_icon.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const std::string kRun = GIZZWICK_RUN_DIR;

Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes readAll(const std::string& relative) { return readFile(kRun + "/" + relative); }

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

std::uint32_t be32(const Bytes& b, std::size_t at) {
  return std::uint32_t{b.at(at)} << 24 | b.at(at + 1) << 16 | b.at(at + 2) << 8 | b.at(at + 3);
}

// An 8-bit RGBA PNG as the baker writes the desktop's icons, with the image
// data in stored (uncompressed) deflate blocks and no row filters; anything
// else is refused with its reason. Pixels are 0xAARRGGBB, top row first.
struct Png {
  bool ok = false;
  std::string problem;
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

Png loadPng(const std::string& path) {
  Png png;
  const Bytes b = readFile(path);
  auto fail = [&](std::string why) {
    png.problem = path + ": " + std::move(why);
    return png;
  };
  const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.size() < 8 || !std::equal(signature.begin(), signature.end(), b.begin()))
    return fail("not a PNG");
  Bytes zlib;
  bool header = false;
  for (std::size_t at = 8; at + 12 <= b.size();) {
    const std::size_t length = be32(b, at);
    const std::string type(b.begin() + at + 4, b.begin() + at + 8);
    if (at + 12 + length > b.size()) return fail(type + " chunk cut short");
    const auto data = b.begin() + at + 8;
    if (type == "IHDR") {
      png.width = be32(b, at + 8);
      png.height = be32(b, at + 12);
      if (data[8] != 8 || data[9] != 6 || data[12] != 0) return fail("not 8-bit RGBA, plain");
      header = true;
    } else if (type == "IDAT") {
      zlib.insert(zlib.end(), data, data + length);
    }
    at += 12 + length;
  }
  if (!header || zlib.size() < 2) return fail("no header or no image data");
  Bytes raw;
  for (std::size_t at = 2;;) {
    if (at + 5 > zlib.size()) return fail("image data cut short");
    if ((zlib[at] >> 1 & 3) != 0) return fail("compressed image data");
    const std::size_t length = zlib[at + 1] | zlib[at + 2] << 8;
    if (at + 5 + length > zlib.size()) return fail("stored block cut short");
    raw.insert(raw.end(), zlib.begin() + at + 5, zlib.begin() + at + 5 + length);
    const bool last = zlib[at] & 1;
    at += 5 + length;
    if (last) break;
  }
  const std::size_t rowBytes = 1 + 4 * static_cast<std::size_t>(png.width);
  if (raw.size() != rowBytes * png.height) return fail("image data of the wrong size");
  for (std::size_t y = 0; y < png.height; ++y) {
    const std::uint8_t* row = raw.data() + y * rowBytes;
    if (row[0] != 0) return fail("a filtered row");
    for (std::size_t x = 0; x < png.width; ++x) {
      const std::uint8_t* p = row + 1 + 4 * x;
      png.pixels.push_back(std::uint32_t{p[3]} << 24 | p[0] << 16 | p[1] << 8 | p[2]);
    }
  }
  png.ok = true;
  return png;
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
  // The window's icon is a source of the game: one that changed with every
  // bake would rebuild the game for nothing.
  const std::string command = std::string("\"") + GIZZBAKE + "\" \"" + GIZZWICK_ASSETS_DIR +
                              "\" \"" + again.string() + "\" --window-icon \"" +
                              (again / "window_icon.cpp").string() + "\" > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* path : data_files::kPaths) {
    std::ifstream in(again / path, std::ios::binary);
    const Bytes second(std::istreambuf_iterator<char>(in), {});
    EXPECT_TRUE(second == readAll(path)) << path << " came out different";
  }
  EXPECT_TRUE(readFile((again / "window_icon.cpp").string()) ==
              readFile(GIZZWICK_WINDOW_ICON_SOURCE))
      << "the window's icon came out different";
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

// A tune as libmpg123 gives it back, with its Info frame honoured.
struct Decoded {
  bool ok = false;
  std::string problem;
  long rate = 0;
  int channels = 0;
  int frames = 0;  // MPEG frames
  mpg123_frameinfo info{};
  std::vector<std::int16_t> samples;  // interleaved
  std::size_t length() const { return channels ? samples.size() / channels : 0; }
};

Decoded decodeMp3(const std::string& relative) {
  Decoded out;
  mpg123_handle* mh = mpg123_new(nullptr, nullptr);
  if (!mh) {
    out.problem = "mpg123_new failed";
    return out;
  }
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
  if (mpg123_open(mh, (kRun + "/" + relative).c_str()) != MPG123_OK) {
    out.problem = "cannot open";
    mpg123_delete(mh);
    return out;
  }
  int encoding = 0, result = 0;
  do {
    off_t number = 0;
    unsigned char* audio = nullptr;
    size_t bytes = 0;
    result = mpg123_decode_frame(mh, &number, &audio, &bytes);
    if (result == MPG123_NEW_FORMAT) {
      mpg123_getformat(mh, &out.rate, &out.channels, &encoding);
      mpg123_info(mh, &out.info);
    }
    if (result == MPG123_OK) {
      ++out.frames;
      for (size_t i = 0; i + 1 < bytes; i += 2) {
        std::int16_t s;
        std::memcpy(&s, audio + i, 2);
        out.samples.push_back(s);
      }
    }
  } while (result == MPG123_OK || result == MPG123_NEW_FORMAT);
  out.ok = result == MPG123_DONE && encoding == MPG123_ENC_SIGNED_16;
  if (!out.ok) out.problem = mpg123_strerror(mh);
  mpg123_close(mh);
  mpg123_delete(mh);
  return out;
}

TEST(BakedData, MusicDecodesAsMpeg1LayerIIIAt44100) {
  // The game's stream takes a twentieth of the file as its buffer, counted in
  // decoded frames (1152 stereo 16-bit samples); under 20 of those it stays silent.
  const std::size_t shortest = 20 * 1152 * 2 * 2;
  for (const auto& path : pathsEndingIn(".mp3")) {
    SCOPED_TRACE(path);
    EXPECT_GE(fs::file_size(kRun + "/" + path), shortest);
    const Decoded tune = decodeMp3(path);
    ASSERT_TRUE(tune.ok) << tune.problem;
    EXPECT_EQ(tune.info.version, MPG123_1_0);
    EXPECT_EQ(tune.info.layer, 3);
    EXPECT_EQ(tune.rate, 44100);
    EXPECT_EQ(tune.channels, 2);
    EXPECT_GE(tune.frames, 20);
    int peak = 0;
    for (auto s : tune.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 1000) << "decodes to silence";
  }
}

// The beats a score asks for, read from its "tempo" and "length" lines.
double scoreSeconds(const std::string& score) {
  std::ifstream in(std::string(GIZZWICK_ASSETS_DIR) + "/" + score);
  std::string word, line;
  double tempo = 0, beats = 0;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    words >> word;
    if (word == "tempo") words >> tempo;
    if (word == "length") words >> beats;  // whole beats in every score
  }
  return tempo > 0 ? beats * 60.0 / tempo : 0.0;
}

struct Tune {
  const char* path;
  const char* score;
  double minSeconds, maxSeconds;
  bool loops;
};
const Tune kTunes[] = {
    {"music/mainlevel.mp3", "music/mainlevel.txt", 45.0, 120.0, true},
    {"music/bonusround.mp3", "music/bonusround.txt", 10.0, 60.0, true},
    {"music/highscore.mp3", "music/highscore.txt", 8.0, 60.0, true},
    // The game cuts this one at seven seconds; it has to have ended by then.
    {"music/gameover.mp3", "music/gameover.txt", 3.0, 6.0, false},
};

TEST(BakedData, EveryTuneIsListed) {
  std::set<std::string> listed;
  for (const Tune& t : kTunes) listed.insert(t.path);
  const auto mp3s = pathsEndingIn(".mp3");
  EXPECT_EQ(listed, std::set<std::string>(mp3s.begin(), mp3s.end()));
}

TEST(BakedData, TunesDecodeToTheirScoredLength) {
  for (const Tune& t : kTunes) {
    SCOPED_TRACE(t.path);
    const double seconds = scoreSeconds(t.score);
    ASSERT_GT(seconds, 0) << t.score << " gives no tempo and length";
    EXPECT_GE(seconds, t.minSeconds);
    EXPECT_LE(seconds, t.maxSeconds);
    const Decoded tune = decodeMp3(t.path);
    ASSERT_TRUE(tune.ok) << tune.problem;
    // Exactly, to the sample: any encoder delay or padding left in would be a
    // gap at every turn of a loop.
    EXPECT_EQ(tune.length(), static_cast<std::size_t>(std::lround(seconds * 44100)));
  }
}

TEST(BakedData, LoopsJoinWithoutAClickOrAGap) {
  for (const Tune& t : kTunes) {
    if (!t.loops) continue;
    SCOPED_TRACE(t.path);
    const Decoded tune = decodeMp3(t.path);
    ASSERT_TRUE(tune.ok) << tune.problem;
    const std::size_t n = tune.length();
    ASSERT_GT(n, 44100u);
    for (int c = 0; c < 2; ++c) {
      auto at = [&](std::size_t i) { return static_cast<int>(tune.samples[2 * i + c]); };
      std::vector<int> steps;
      for (std::size_t i = 1; i < n; ++i) steps.push_back(std::abs(at(i) - at(i - 1)));
      // The jump from the last sample back to the first is no bigger than the
      // usual step: well inside the track's own steps, not just its wildest.
      std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
      const int usual = steps[steps.size() * 99 / 100];
      EXPECT_LE(std::abs(at(0) - at(n - 1)), usual) << "channel " << c;
      // Music plays right up to the seam on both sides: 30 ms of silence
      // at either end would be heard as a hiccup every time round.
      const std::size_t edge = 44100 * 30 / 1000;
      int startPeak = 0, endPeak = 0;
      for (std::size_t i = 0; i < edge; ++i) {
        startPeak = std::max(startPeak, std::abs(at(i)));
        endPeak = std::max(endPeak, std::abs(at(n - 1 - i)));
      }
      EXPECT_GT(startPeak, 300) << "channel " << c << " starts with a gap";
      EXPECT_GT(endPeak, 300) << "channel " << c << " ends with a gap";
    }
  }
}

TEST(BakedData, GameOverDiesAwayByItself) {
  const Decoded tune = decodeMp3("music/gameover.mp3");
  ASSERT_TRUE(tune.ok) << tune.problem;
  const std::size_t tail = 44100 / 10;
  ASSERT_GT(tune.length(), tail);
  int peak = 0;
  for (std::size_t i = tune.samples.size() - 2 * tail; i < tune.samples.size(); ++i)
    peak = std::max(peak, std::abs(static_cast<int>(tune.samples[i])));
  EXPECT_LT(peak, 330) << "still sounding in its last tenth of a second (above -40 dBFS)";
}

// The text frames of an ID3v2.3 or 2.4 tag at the start of the file.
std::map<std::string, std::string> id3TextFrames(const Bytes& b) {
  std::map<std::string, std::string> frames;
  if (b.size() < 10 || b[0] != 'I' || b[1] != 'D' || b[2] != '3') return frames;
  const int version = b[3];
  auto syncsafe = [&](std::size_t at) {
    return (b[at] & 0x7f) << 21 | (b[at + 1] & 0x7f) << 14 | (b[at + 2] & 0x7f) << 7 |
           (b[at + 3] & 0x7f);
  };
  const std::size_t end = 10 + static_cast<std::size_t>(syncsafe(6));
  std::size_t at = 10;
  while (at + 10 <= end && at + 10 <= b.size() && b[at] != 0) {
    const std::string id(b.begin() + at, b.begin() + at + 4);
    const std::size_t size = version == 4 ? static_cast<std::size_t>(syncsafe(at + 4))
                                          : static_cast<std::size_t>(b[at + 4]) << 24 |
                                                b[at + 5] << 16 | b[at + 6] << 8 | b[at + 7];
    if (at + 10 + size > b.size() || size == 0) break;
    if (id[0] == 'T' && b[at + 10] == 0)  // ISO-8859-1 text
      frames[id] = std::string(b.begin() + at + 11, b.begin() + at + 10 + size);
    at += 10 + size;
  }
  return frames;
}

TEST(BakedData, TunesCarryTheirTitleAndArtist) {
  std::set<std::string> titles;
  for (const auto& path : pathsEndingIn(".mp3")) {
    SCOPED_TRACE(path);
    const auto frames = id3TextFrames(readAll(path));
    ASSERT_TRUE(frames.count("TIT2")) << "no title";
    ASSERT_TRUE(frames.count("TPE1")) << "no artist";
    EXPECT_FALSE(frames.at("TIT2").empty());
    EXPECT_EQ(frames.at("TPE1"), "Gizzwick");
    titles.insert(frames.at("TIT2"));
  }
  EXPECT_EQ(titles.size(), pathsEndingIn(".mp3").size()) << "two tunes share a title";
}

// How much one column of a picture differs from another, summed down them.
int columnChange(const Bitmap& bmp, int a, int b) {
  int change = 0;
  for (int y = 0; y < bmp.height; ++y) {
    const Rgb p = bmp.at(a, y), q = bmp.at(b, y);
    change += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
  }
  return change;
}

TEST(BakedData, RepeatingPicturesJoinAtTheirEdges) {
  // The belt is tiled across the screen and the title backdrop scrolls round:
  // where the right edge meets the left is no harsher than any step inside.
  for (const char* path : {"sprites/belt/belt1.bmp", "bg/briselbg.bmp"}) {
    SCOPED_TRACE(path);
    const Bitmap bmp = loadBitmap(path);
    ASSERT_TRUE(bmp.ok) << bmp.problem;
    int inside = 0;
    for (int x = 1; x < bmp.width; ++x) inside = std::max(inside, columnChange(bmp, x - 1, x));
    EXPECT_LE(columnChange(bmp, bmp.width - 1, 0), inside);
  }
}

TEST(BakedData, BeltPhasesRollOnePixelRightAndTile) {
  std::vector<Bitmap> phases;
  for (int i = 1; i <= 16; ++i) {
    phases.push_back(loadBitmap("sprites/belt/belt" + std::to_string(i) + ".bmp"));
    ASSERT_TRUE(phases.back().ok) << i << ": " << phases.back().problem;
    ASSERT_EQ(phases.back().width, 16);
    ASSERT_EQ(phases.back().height, 22);
  }
  for (int i = 0; i < 16; ++i) {
    // The sixteenth phase moved once more is the first again.
    const Bitmap& now = phases[i];
    const Bitmap& next = phases[(i + 1) % 16];
    int wrong = 0;
    for (int y = 0; y < 22; ++y)
      for (int x = 0; x < 16; ++x) wrong += !(next.at(x, y) == now.at((x + 15) % 16, y));
    EXPECT_EQ(wrong, 0) << "phase " << i + 2 << " is not phase " << i + 1 << " one pixel right";
  }
  const Bitmap& tile = phases[0];
  // The belt runs the width of the screen under the toys: no holes in it.
  for (const Rgb& p : tile.pixels) ASSERT_FALSE(p.clear()) << "the belt has a hole";
  // And it has something that moves, or the phases would all look alike.
  EXPECT_FALSE(phases[0].pixels == phases[1].pixels);
}

TEST(BakedData, MagentaOnlyWhereTransparent) {
  for (const auto& path : pathsEndingIn(".bmp")) {
    SCOPED_TRACE(path);
    const Bitmap bmp = loadBitmap(path);
    ASSERT_TRUE(bmp.ok) << bmp.problem;
    // A pink-purple close to the mask reads as a mistake in the drawing (a
    // tinted or blended mask pixel): the game would draw it as a fringe.
    int nearMask = 0;
    for (const Rgb& p : bmp.pixels) nearMask += !p.clear() && p.r > 200 && p.b > 200 && p.g < 60;
    EXPECT_EQ(nearMask, 0);
    // Sprites are shapes, not boxes: their corners show what is behind them.
    // (The 8x8 icons may fill theirs: a cross runs corner to corner.)
    if (path.rfind("sprites/", 0) == 0 && path.rfind("sprites/belt/", 0) != 0 && bmp.width >= 32) {
      const int w = bmp.width - 1, h = bmp.height - 1;
      EXPECT_TRUE(bmp.at(0, 0).clear() && bmp.at(w, 0).clear() && bmp.at(0, h).clear() &&
                  bmp.at(w, h).clear())
          << "a corner is drawn over";
    }
  }
}

// Where the game writes over a background: the picture stays plain there
// (two colours at most) so every font colour reads on it.
struct QuietArea {
  const char* path;
  const char* what;
  int x, y, width, height;
};
const QuietArea kQuietAreas[] = {
    {"bg/toystore.bmp", "earnings, lives and misses", 0, 0, 96, 24},
    {"bg/toystore.bmp", "the timer", 224, 0, 96, 16},
    {"bg/toystore.bmp", "the prompt line", 0, 104, 320, 8},
    {"bg/field.bmp", "the bonus round's caption", 0, 232, 320, 8},
};

TEST(BakedData, TextsStandOnPlainGround) {
  for (const QuietArea& area : kQuietAreas) {
    SCOPED_TRACE(std::string(area.path) + ": " + area.what);
    const Bitmap bmp = loadBitmap(area.path);
    ASSERT_TRUE(bmp.ok) << bmp.problem;
    std::set<std::uint32_t> colours;
    for (int y = area.y; y < area.y + area.height; ++y)
      for (int x = area.x; x < area.x + area.width; ++x) {
        const Rgb p = bmp.at(x, y);
        colours.insert(p.r << 16 | p.g << 8 | p.b);
      }
    EXPECT_LE(colours.size(), 2u);
  }
}

TEST(BakedData, AngryCustomersAreTheCalmOnesRedInTheFace) {
  for (const char* kind : {"afro", "glasses", "golden", "jacket", "spiky", "sweet"}) {
    SCOPED_TRACE(kind);
    const Bitmap calm = loadBitmap(std::string("sprites/customers/") + kind + ".bmp");
    const Bitmap angry = loadBitmap(std::string("sprites/customers/") + kind + "red.bmp");
    ASSERT_TRUE(calm.ok && angry.ok);
    // Same person: the outline of the figure stays where it was.
    int sameShape = 0;
    for (std::size_t i = 0; i < calm.pixels.size(); ++i)
      sameShape += calm.pixels[i].clear() == angry.pixels[i].clear();
    EXPECT_GT(sameShape, static_cast<int>(calm.pixels.size()) * 9 / 10);
    // What changed, apart from the dark lines of the scowl, turned red: a
    // flushed face, not a different shirt.
    int changed = 0;
    double calmRed = 0, angryRed = 0;
    for (std::size_t i = 0; i < calm.pixels.size(); ++i) {
      const Rgb c = calm.pixels[i], a = angry.pixels[i];
      if (c == a || c.clear() || a.clear() || a.r + a.g + a.b < 150 || (a.r > 240 && a.g > 240))
        continue;
      ++changed;
      calmRed += c.r - c.g;
      angryRed += a.r - a.g;
    }
    ASSERT_GT(changed, 40) << "hardly anything changed";
    EXPECT_GT((angryRed - calmRed) / changed, 30);
  }
}

TEST(BakedData, PicturesThatMustDifferDo) {
  // Frames of one animation, and things the player tells apart at a glance.
  std::vector<std::vector<std::string>> groups = {
      {"sprites/customers/annoy1.bmp", "sprites/customers/annoy2.bmp"},
      {"sprites/brisel/briselright1.bmp", "sprites/brisel/briselright2.bmp",
       "sprites/brisel/briselright3.bmp"},
      {"sprites/brisel/briselthrow1.bmp", "sprites/brisel/briselthrow2.bmp",
       "sprites/brisel/briselthrow3.bmp"},
      {"sprites/brisel/brisellose1.bmp", "sprites/brisel/brisellose2.bmp",
       "sprites/brisel/brisellose3.bmp", "sprites/brisel/brisellose4.bmp"},
      {"sprites/brisel/briselwin1.bmp", "sprites/brisel/briselwin2.bmp",
       "sprites/brisel/briselwin3.bmp", "sprites/brisel/briselwin4.bmp"},
      {"sprites/etc/life.bmp", "sprites/etc/fail.bmp"},
      {},  // the twenty toys
  };
  for (const auto& path : pathsEndingIn(".bmp"))
    if (path.rfind("sprites/toys/", 0) == 0) groups.back().push_back(path);
  ASSERT_EQ(groups.back().size(), 20u);
  for (const auto& group : groups) {
    for (std::size_t a = 0; a < group.size(); ++a)
      for (std::size_t b = a + 1; b < group.size(); ++b) {
        const Bitmap pa = loadBitmap(group[a]), pb = loadBitmap(group[b]);
        ASSERT_TRUE(pa.ok && pb.ok);
        EXPECT_FALSE(pa.pixels == pb.pixels) << group[a] << " and " << group[b] << " are alike";
      }
  }
}

TEST(BakedData, WalkingLeftIsWalkingRightMirrored) {
  for (const char* frame : {"1", "2", "3", "net1", "net2", "net3"}) {
    SCOPED_TRACE(frame);
    const Bitmap right = loadBitmap(std::string("sprites/brisel/briselright") + frame + ".bmp");
    const Bitmap left = loadBitmap(std::string("sprites/brisel/briselleft") + frame + ".bmp");
    ASSERT_TRUE(right.ok && left.ok);
    int wrong = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) wrong += !(left.at(x, y) == right.at(31 - x, y));
    EXPECT_EQ(wrong, 0);
  }
}

// How long each effect may last, and what it is for.
struct Effect {
  const char* path;
  double minSeconds, maxSeconds;
};
const Effect kEffects[] = {
    {"sound/addingpoint.wav", 0.01, 0.06},  // repeats every 60 ms in the tally
    {"sound/toy.wav", 0.05, 0.4},          {"sound/customer.wav", 0.05, 0.5},
    {"sound/thrown.wav", 0.1, 0.6},        {"sound/miss.wav", 0.15, 0.8},
    {"sound/score.wav", 0.2, 1.2},         {"sound/cry.wav", 0.7, 1.5},  // a sob of about a second
    {"sound/extralife.wav", 0.3, 1.5},     {"sound/levelcomplete.wav", 0.5, 1.99},
};

TEST(BakedData, EffectsAreShortForTheirEvent) {
  std::set<std::string> listed;
  for (const Effect& e : kEffects) {
    SCOPED_TRACE(e.path);
    listed.insert(e.path);
    const Bytes b = readAll(e.path);
    ASSERT_GE(b.size(), 44u);
    // The canonical layout the baker writes: fmt at 12, data at 36.
    ASSERT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    const double rate = le(b, 24, 4), blockAlign = le(b, 32, 2);
    const double seconds = le(b, 40, 4) / blockAlign / rate;
    EXPECT_GE(seconds, e.minSeconds);
    EXPECT_LE(seconds, e.maxSeconds);
  }
  const auto wavs = pathsEndingIn(".wav");
  EXPECT_EQ(listed, std::set<std::string>(wavs.begin(), wavs.end()));
}

// The window's icon is built into the game (data/window_icon.h) from the same
// drawings as the desktop's icons: at each of its sizes, smallest first, it
// holds exactly the pixels of the PNG of that size, the see-through ones
// included, and nothing after the last.
TEST(BakedData, WindowIconIsTheDesktopsIconBuiltIn) {
  const std::vector<std::uint32_t> icon(kWindowIcon, kWindowIcon + kWindowIconLength);
  std::size_t at = 0;
  for (std::uint32_t size : {16u, 32u, 48u, 64u, 128u}) {
    SCOPED_TRACE(size);
    ASSERT_LE(at + 2, icon.size()) << "the icon ends before this size";
    ASSERT_EQ(icon[at], size) << "width";
    ASSERT_EQ(icon[at + 1], size) << "height";
    at += 2;
    ASSERT_LE(at + size * size, icon.size()) << "the pixels are cut short";
    const Png png =
        loadPng(std::string(GIZZWICK_DESKTOP_ICONS_DIR) + "/" + std::to_string(size) + ".png");
    ASSERT_TRUE(png.ok) << png.problem;
    ASSERT_EQ(png.width, size);
    ASSERT_EQ(png.height, size);
    int wrong = 0, seeThrough = 0;
    std::string first;
    for (std::uint32_t i = 0; i < size * size; ++i) {
      const std::uint32_t built = icon[at + i];
      if (built != png.pixels[i] && wrong++ == 0) {
        std::ostringstream where;
        where << " first at (" << i % size << ", " << i / size << "): " << std::hex << built
              << " instead of " << png.pixels[i];
        first = where.str();
      }
      seeThrough += built >> 24 == 0;
    }
    EXPECT_EQ(wrong, 0) << "pixels differ from the desktop's icon;" << first;
    // A figure on a clear ground, as a title bar shows it.
    EXPECT_GT(seeThrough, 0);
    EXPECT_LT(seeThrough, static_cast<int>(size * size) * 3 / 4);
    at += size * size;
  }
  EXPECT_EQ(at, icon.size()) << "kWindowIconLength counts past the last size";
}

}  // namespace
