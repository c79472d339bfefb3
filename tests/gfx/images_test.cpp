// The one door pictures come in by: a file is read and its headers checked
// against its role before the game library decodes it, and the library is
// given the bytes that were checked.
#include "gfx/images.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "tests/support/test_support.h"

namespace {

using data_files::ImageFile;

class ImagesTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    dir_ = makeTempDir();
    cwd_ = std::make_unique<ScopedWorkingDir>(dir_);
  }
  void TearDown() override {
    cwd_.reset();
    HeadlessTest::TearDown();
  }
  // What loading `file` throws, or "" when it loads; a loaded picture must be
  // in the screen's colours.
  static std::string loadMessage(const ImageFile& file, int* width = nullptr,
                                 int* height = nullptr) {
    try {
      BITMAP* image = loadImage(file);
      EXPECT_EQ(bitmap_color_depth(image), 16) << file.path;
      if (width) *width = image->w;
      if (height) *height = image->h;
      releaseImage(image);
      return "";
    } catch (const std::string& message) {
      return message;
    }
  }

  std::string dir_;
  std::unique_ptr<ScopedWorkingDir> cwd_;
};

BmpFields withSize(int32_t width, int32_t height, int64_t pixelBytes = -1) {
  BmpFields f;
  f.width = width;
  f.height = height;
  f.pixelBytes = pixelBytes;
  return f;
}

// Each role is held to the size the game draws it at: the exact size, or
// the bounds of the font strip and the logo, and not a pixel beyond.
TEST_F(ImagesTest, EachRoleTakesOnlyTheSizeItIsDrawnAt) {
  const ImageFile& strip = data_files::kFontStrips[2];
  const ImageFile& belt = data_files::kBeltFrames[15];
  const ImageFile& toy = data_files::kToyImages[16];
  const char* background = ", a background is 320x240";
  const char* pointer = ", the pointer is 16x16";
  const char* font = ", a font strip is 384 to 1024 wide and 8 to 1024 high";
  const char* sprite = ", a sprite is 32x32";
  const char* tile = ", a belt tile is 16x22";
  const char* icon = ", an icon is 8x8";
  const char* logo = ", the logo is 150 wide and 1 to 128 high";
  struct Case {
    const ImageFile& file;
    int width, height;
    const char* rule;  // null when the size is right
  } cases[] = {
      {data_files::kFieldBackground, 320, 240, nullptr},
      {data_files::kFieldBackground, 319, 240, background},
      {data_files::kShopBackground, 320, 241, background},
      {data_files::kTitleBackground, 10, 10, background},
      {data_files::kCursor, 16, 16, nullptr},
      {data_files::kCursor, 15, 16, pointer},
      {data_files::kCursor, 32, 32, pointer},
      {strip, 384, 8, nullptr},
      {strip, 385, 9, nullptr},
      {strip, 1024, 1024, nullptr},
      {strip, 383, 8, font},
      {strip, 384, 7, font},
      {strip, 1025, 8, font},
      {data_files::kBriselFrames[0], 32, 32, nullptr},
      {data_files::kBriselFrames[26], 32, 31, sprite},
      {toy, 33, 32, sprite},
      {data_files::kCustomerImages[13], 320, 240, sprite},
      {belt, 16, 22, nullptr},
      {belt, 16, 16, tile},
      {belt, 32, 32, tile},
      {data_files::kLifeIcon, 8, 8, nullptr},
      {data_files::kFailIcon, 8, 9, icon},
      {data_files::kLifeIcon, 16, 16, icon},
      {data_files::kLogo, 150, 96, nullptr},
      {data_files::kLogo, 150, 1, nullptr},
      {data_files::kLogo, 150, 128, nullptr},
      {data_files::kLogo, 150, 129, logo},
      {data_files::kLogo, 151, 96, logo},
      {data_files::kLogo, 150, 0, logo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file.path) + " " + std::to_string(c.width) + "x" +
                 std::to_string(c.height));
    writeFile(c.file.path, bmpFile(withSize(c.width, c.height)));
    int width = 0, height = 0;
    std::string message = loadMessage(c.file, &width, &height);
    if (!c.rule) {
      EXPECT_EQ(message, "");
      EXPECT_EQ(width, c.width);
      EXPECT_EQ(height, c.height);
    } else {
      EXPECT_EQ(message, std::string("Error loading file: ") + c.file.path + ": " +
                             std::to_string(c.width) + "x" + std::to_string(c.height) + c.rule);
    }
  }
}

// Files that crash the library, corrupt its heap, or come out wrong are
// named with their fault and never decoded.
TEST_F(ImagesTest, HostileFilesAreRefusedWithTheirFault) {
  std::ifstream baked(bakedDataDir() + "/" + data_files::kBriselFrames[0].path, std::ios::binary);
  const std::string frame((std::istreambuf_iterator<char>(baked)),
                          std::istreambuf_iterator<char>());
  ASSERT_EQ(frame.size(), 54u + 32 * 96);
  BmpFields runLength;
  runLength.bitsPerPixel = 8;
  runLength.compression = 1;
  runLength.dataOffset = 54 + 1024;
  BmpFields eightBitStrip = withSize(384, 8);
  eightBitStrip.bitsPerPixel = 8;
  eightBitStrip.dataOffset = 54 + 1024;
  BmpFields thirtyTwoBits;
  thirtyTwoBits.bitsPerPixel = 32;

  const std::string notAPicture = "not an uncompressed 16- or 24-bit BMP";
  struct Case {
    const ImageFile& file;
    std::string bytes;  // "/" makes a folder, "-" leaves no file
    std::string reason;
  } cases[] = {
      {data_files::kFieldBackground, bmpFile(withSize(65536, 65536, 100)),
       "65536x65536, a background is 320x240"},
      {data_files::kBriselFrames[0], bmpFile(withSize(2000000000, 1, 100)),
       "2000000000x1, a sprite is 32x32"},
      // A run that claims more pixels than its row holds.
      {data_files::kToyImages[16], bmpFile(runLength, std::string("\xFF\x05\x00\x02\xC8\x00", 6)),
       notAPicture},
      {data_files::kFontStrips[0], bmpFile(eightBitStrip), notAPicture},
      {data_files::kBriselFrames[0], bmpFile(thirtyTwoBits), notAPicture},
      {data_files::kBriselFrames[0], frame.substr(0, frame.size() / 2), "pixel data cut short"},
      {data_files::kBriselFrames[0], frame.substr(0, frame.size() - 1), "pixel data cut short"},
      {data_files::kCursor, "", "not a BMP picture"},
      {data_files::kLogo, "/", "cannot be read"},
      {data_files::kLogo, "-", "cannot be read"},
      {data_files::kShopBackground, std::string((4 << 20) + 1, '\0'),
       "larger than any picture of the game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.path);
    std::filesystem::remove_all(c.file.path);
    if (c.bytes == "/")
      std::filesystem::create_directories(c.file.path);
    else if (c.bytes != "-")
      writeFile(c.file.path, c.bytes);
    EXPECT_EQ(loadMessage(c.file),
              std::string("Error loading file: ") + c.file.path + ": " + c.reason);
  }
}

// A 16-bit BMP holds 5 bits a colour; the library widens them and fits them
// to the screen's colours as it does a 24-bit file's. A picture drawn in
// colours both depths hold exactly comes out the same from either, row
// padding and bottom-up order included, with its magenta still the mask.
TEST_F(ImagesTest, SixteenBitPicturesLoadAsTheir24BitTwins) {
  struct Colour {
    int r, g, b;
  } palette[] = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 0, 255}};
  const int width = 385, height = 9;  // odd: rows of 770 and 1155 bytes, both padded
  auto colourAt = [&](int x, int y) { return palette[(x + 2 * y) % 6]; };
  std::string sixteen, twentyFour;
  for (int row = 0; row < height; ++row) {
    const int y = height - 1 - row;
    for (int x = 0; x < width; ++x) {
      const Colour c = colourAt(x, y);
      const int word = (c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3);
      sixteen += char(word & 0xFF);
      sixteen += char(word >> 8);
      twentyFour += char(c.b);
      twentyFour += char(c.g);
      twentyFour += char(c.r);
    }
    sixteen.append(2, '\0');
    twentyFour.append(1, '\0');
  }
  BmpFields fields = withSize(width, height);
  fields.bitsPerPixel = 16;
  writeFile(data_files::kFontStrips[0].path, bmpFile(fields, sixteen));
  fields.bitsPerPixel = 24;
  writeFile(data_files::kFontStrips[1].path, bmpFile(fields, twentyFour));

  BITMAP* fromSixteen = loadImage(data_files::kFontStrips[0]);
  BITMAP* fromTwentyFour = loadImage(data_files::kFontStrips[1]);
  ASSERT_EQ(bitmap_color_depth(fromSixteen), 16);
  int wrong = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Colour c = colourAt(x, y);
      const int expected = rgb16(c.r, c.g, c.b);
      wrong += getpixel(fromSixteen, x, y) != expected;
      wrong += getpixel(fromTwentyFour, x, y) != expected;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(getpixel(fromSixteen, 5, 0), bitmap_mask_color(fromSixteen));
  releaseImage(fromSixteen);
  releaseImage(fromTwentyFour);
}

}  // namespace
