// The baker's operations on small inputs whose right answers are known.

#include <gtest/gtest.h>
#include <mpg123.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/baker/audio_recipes.h"
#include "tools/baker/file_formats.h"
#include "tools/baker/icons.h"
#include "tools/baker/image.h"
#include "tools/baker/mp3.h"
#include "tools/baker/text_source.h"

namespace {

namespace fs = std::filesystem;
using bake::Colour;
using bake::Image;

// Any colour other than these two reads back in rowsOf as '.', so a pixel that picture never set
// shows as clear.
constexpr Colour kInk{10, 20, 30};
constexpr Colour kOther{200, 100, 0};

// A picture from rows of characters: 'X' ink, 'o' the other colour, '.' clear.
Image picture(const std::vector<std::string>& rows) {
  // The width comes from the first row, and rows[y][x] is read without checks, so rows must not be
  // empty and every row must be at least as long as the first.
  Image image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const char c = rows[y][x];
      if (c != '.') image.set(x, y, c == 'X' ? kInk : kOther);
    }
  return image;
}

std::vector<std::string> rowsOf(const Image& image) {
  std::vector<std::string> rows;
  for (int y = 0; y < image.height(); ++y) {
    std::string row;
    for (int x = 0; x < image.width(); ++x) {
      const Colour c = image.at(x, y);
      // This is the inverse of picture's mapping, so a picture built from rows reads back as the
      // same rows.
      row += c == kInk ? 'X' : c == kOther ? 'o' : '.';
    }
    rows.push_back(row);
  }
  return rows;
}

struct SmoothCase {
  const char* what;
  std::vector<std::string> in, out;
};

// Smoothing doubles both sides. A 1x1 input gives 2x2, and the 3x1 line gives 6x2.
TEST(BakerSmooth, DoublesAndRoundsOffDiagonalSteps) {
  const SmoothCase cases[] = {
      {"a lone pixel stays a square", {"X"}, {"XX", "XX"}},
      {"a line stays straight and whole", {"XXX"}, {"XXXXXX", "XXXXXX"}},
      {"a block's corners are rounded off", {"XX", "XX"}, {".XX.", "XXXX", "XXXX", ".XX."}},
      {"a diagonal becomes a line without gaps", {"X.", ".X"}, {"XX..", "XXX.", ".XXX", "..XX"}},
      {"the other diagonal too", {".X", "X."}, {"..XX", ".XXX", "XXX.", "XX.."}},
      {"a notch becomes a slope",
       {"XX.", "XXX", "XXX"},
       {".XX...", "XXXXX.", "XXXXX.", "XXXXXX", "XXXXXX", ".XXXX."}},
      {"a colour inside keeps its place",
       {"XXX", "XoX", "XXX"},
       {".XXXX.", "XXXXXX", "XXooXX", "XXooXX", "XXXXXX", ".XXXX."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rowsOf(bake::smoothed(picture(c.in))), c.out);
  }
}

TEST(BakerSmooth, TreatsLeftAndRightAlike) {
  // The left-facing frames are smoothed mirrors of the right-facing drawings,
  // so smoothing must not lean either way.
  const Image shape = picture({"..XX.o", ".XXXoo", "XX.X..", "X...X.", "oX..XX"});
  // Mirroring before or after smoothing must give the same rows.
  EXPECT_EQ(rowsOf(bake::smoothed(bake::mirrored(shape))),
            rowsOf(bake::mirrored(bake::smoothed(shape))));
}

// Each size is filled by the largest whole scale of each drawing. At size 8 the small drawing is
// 4x4 = 8 and the fine one is 2x3 = 6, so the small one wins. At sizes 6 and 7 both reach 6, so
// the tie goes to the fine one. At size 2 the fine one, at 3 pixels, does not fit at all.
TEST(BakerIcon, EachSizeTakesTheDrawingThatFillsMostAtAWholeScale) {
  const Image small = picture({"X.", "oX"});
  const Image fine = picture({"XXX", "XoX", "XXX"});
  struct Case {
    const char* what;
    int size;
    std::vector<std::string> out;
  };
  const Case cases[] = {
      {"only the small one fits", 2, {"X.", "oX"}},
      {"the fine one fills more", 3, {"XXX", "XoX", "XXX"}},
      {"a tie goes to the finer drawing, centred",
       6,
       {"XXXXXX", "XXXXXX", "XXooXX", "XXooXX", "XXXXXX", "XXXXXX"}},
      {"the small one scaled fills more",
       8,
       {"XXXX....", "XXXX....", "XXXX....", "XXXX....", "ooooXXXX", "ooooXXXX", "ooooXXXX",
        "ooooXXXX"}},
      {"an odd pixel left over goes right and below",
       7,
       {"XXXXXX.", "XXXXXX.", "XXooXX.", "XXooXX.", "XXXXXX.", "XXXXXX.", "......."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rowsOf(bake::iconAt({small, fine}, c.size)), c.out);
  }
  // With no drawing that fits, iconAt throws rather than giving an empty icon.
  EXPECT_THROW(bake::iconAt({fine}, 2), bake::BakeError);
}

TEST(BakerIcon, TheMaskColourIsSeeThroughInTheIconsPng) {
  const bake::Bytes png = bake::encodePng(picture({"X."}), true);
  // The image data: the zlib header, the one stored block's header, the
  // row's filter byte, then the two pixels.
  const size_t row = 41 + 2 + 5 + 1;
  ASSERT_GE(png.size(), row + 8);
  // Byte 25 is IHDR's colour type, which comes after the signature, the length and type fields,
  // the width, the height and the bit depth.
  EXPECT_EQ(png[25], 6) << "RGBA";
  const bake::Bytes pixels(png.begin() + row, png.begin() + row + 8);
  // Ink keeps its RGB value and is fully opaque, while the clear pixel becomes four zero bytes.
  EXPECT_EQ(pixels, (bake::Bytes{10, 20, 30, 255, 0, 0, 0, 0}));
}

// Writes a score to a temporary file and renders it.
class BakerScore : public ::testing::Test {
 protected:
  void TearDown() override { fs::remove(path_); }
  bake::Music render(const std::string& score) {
    // The temporary stream is flushed and closed at the end of this statement, so renderScore
    // reads the whole score.
    std::ofstream(path_) << score;
    return bake::renderScore(path_);
  }
  // Loudest sample of a stretch of the interleaved stereo samples, in frames.
  static int peak(const bake::Pcm& pcm, std::size_t from, std::size_t to) {
    int loudest = 0;
    // Samples are interleaved stereo, so frame n starts at sample 2n.
    for (std::size_t i = 2 * from; i < 2 * to; ++i)
      loudest = std::max(loudest, std::abs(static_cast<int>(pcm.samples[i])));
    return loudest;
  }
  // The pid in the name keeps test processes that run at the same time from sharing a file.
  std::string path_ =
      (fs::temp_directory_path() / ("score-" + std::to_string(getpid()) + ".txt")).string();
};

TEST_F(BakerScore, ALoopPlaysWhatRingsPastItsEndOverItsStart) {
  // At 60 beats a minute a beat is a second: the note sounds from 1 s to 3 s
  // in a 2-second tune.
  const std::string body = "title T\ntempo 60\nlength 2\n";
  const std::string voice = "voice a square\n  r:1 A4:2\n";
  const bake::Music looped = render(body + "loop\n" + voice);
  // 2 s × 44100 frames × 2 channels.
  ASSERT_EQ(looped.pcm.samples.size(), 2u * 2 * 44100);
  // When looped, the note rings from 1 s to 3 s. The second past the 2 s end folds back over 0–1
  // s, which is inside frames 1000 to 43000.
  EXPECT_GT(peak(looped.pcm, 1000, 43000), 10000) << "the tail did not come round";
  const bake::Music cut = render(body + voice);
  ASSERT_EQ(cut.pcm.samples.size(), 2u * 2 * 44100);
  // Frames 0 to 44000 all fall within the one-second rest.
  EXPECT_EQ(peak(cut.pcm, 0, 44000), 0) << "a tune that does not loop starts with its rest";
}

TEST_F(BakerScore, ALoopNeedsItsLengthAndCannotFade) {
  // A loop without a length throws, and so does a loop with a fade.
  EXPECT_THROW(render("title T\ntempo 60\nloop\nvoice a square\n  A4:1\n"), bake::BakeError);
  EXPECT_THROW(render("title T\ntempo 60\nlength 1\nloop\nfade 0.5\nvoice a square\n  A4:1\n"),
               bake::BakeError);
}

TEST(BakerMp3, DecodesToExactlyTheSamplesPutIn) {
  // An odd length, so no whole number of MPEG frames fits it by luck.
  const std::size_t frames = 44100 + 777;
  bake::Pcm pcm;
  pcm.rate = 44100;
  pcm.channels = 2;
  for (std::size_t i = 0; i < frames; ++i) {
    const auto s = static_cast<std::int16_t>(8000 * std::sin(i * 0.05));
    pcm.samples.push_back(s);
    pcm.samples.push_back(s);
  }
  for (int kbps : {128, 192}) {
    SCOPED_TRACE(kbps);
    const bake::Bytes mp3 = bake::encodeMp3(pcm, "Test", kbps);
    ASSERT_GT(mp3.size(), 10u);
    EXPECT_EQ(std::string(mp3.begin(), mp3.begin() + 3), "ID3");
    mpg123_handle* mh = mpg123_new(nullptr, nullptr);
    ASSERT_NE(mh, nullptr);
    // GAPLESS has mpg123 drop the encoder's delay and padding, so the decoded length can match
    // exactly.
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    ASSERT_EQ(mpg123_open_feed(mh), MPG123_OK);
    std::vector<unsigned char> out(1 << 16);
    std::size_t decodedBytes = 0, got = 0;
    // The whole file is fed in at once. The loop then drains output with no new input until the
    // decoder returns something other than OK or NEW_FORMAT.
    int result = mpg123_decode(mh, mp3.data(), mp3.size(), out.data(), out.size(), &got);
    decodedBytes += got;
    while (result == MPG123_OK || result == MPG123_NEW_FORMAT) {
      result = mpg123_decode(mh, nullptr, 0, out.data(), out.size(), &got);
      decodedBytes += got;
    }
    mpg123_frameinfo info{};
    mpg123_info(mh, &info);
    mpg123_delete(mh);
    EXPECT_EQ(info.bitrate, kbps);
    // 16-bit stereo output is four bytes a frame.
    EXPECT_EQ(decodedBytes / 4, frames);
  }
}

}  // namespace
