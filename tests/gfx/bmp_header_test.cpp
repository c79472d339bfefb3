// The check of a BMP's headers, on small files made for each fault: what the
// game library would mishandle is refused with its reason, and what it loads
// right gets through. Every case is checked from a buffer of exactly its
// size, so the sanitizer build catches a read past the bytes given.
#include "gfx/bmp_header.h"

#include <climits>
#include <vector>

#include "tests/support/test_support.h"

namespace {

// Fields run name, then least and most width, then least and most height, as the messages below
// show: a fixed size like this one reads as 32x32, a range as the logo's and the strip's do.
const ImageShape kSprite = {"a sprite", 32, 32, 32, 32};
const ImageShape kBackground = {"a background", 320, 320, 240, 240};
const ImageShape kLogo = {"the logo", 150, 150, 1, 128};
const ImageShape kFontStrip = {"a font strip", 384, 1024, 8, 1024};

// Returns "" for a file that passes and the reason otherwise; the bytes are copied into a vector
// of exactly the file's length, so nothing follows the last byte.
std::string problemOf(const std::string& file, const ImageShape& shape) {
  const std::vector<unsigned char> bytes(file.begin(), file.end());
  return bmpProblem(bytes.data(), bytes.size(), shape);
}

// With pixelBytes left at -1 the files are complete for their size, as the passing cases show; a
// small explicit count keeps a file claiming a huge size, such as 65536 square, to a few bytes.
BmpFields withSize(int32_t width, int32_t height, int64_t pixelBytes = -1) {
  BmpFields f;
  f.width = width;
  f.height = height;
  f.pixelBytes = pixelBytes;
  return f;
}

// The default offset 54 is the 14-byte file header plus the 40-byte info header; paletted cases
// add 4 bytes a colour (1 bit: 54 + 2 * 4 = 62, 8 bits: 54 + 256 * 4 = 1078) and bit fields add
// three 4-byte masks (66).
BmpFields withFormat(uint16_t bitsPerPixel, uint32_t compression, uint32_t dataOffset = 54) {
  BmpFields f;
  f.bitsPerPixel = bitsPerPixel;
  f.compression = compression;
  f.dataOffset = dataOffset;
  return f;
}

TEST(BmpHeader, RefusesWhatTheLibraryWouldMishandle) {
  // Default fields give a 32x32 24-bit file that kSprite accepts: 54 header bytes and 32 rows of
  // 96 bytes.
  const std::string sprite = bmpFile(BmpFields{});
  BmpFields oneByteShort;
  // Rows of 32 pixels at 3 bytes are 96 bytes, already a multiple of 4, so 3072 bytes are needed
  // and 3071 fall one short.
  oneByteShort.pixelBytes = 32 * 96 - 1;
  BmpFields os2Header;
  os2Header.infoHeaderSize = 12;
  BmpFields v5Header;
  v5Header.infoHeaderSize = 124;
  // The offset moves with the header, 14 + 124 = 138, so only the header size is at fault.
  v5Header.dataOffset = 138;
  BmpFields offsetInHeader;
  // 50 falls below the 54 bytes the headers take.
  offsetInHeader.dataOffset = 50;
  // The offset field alone says where the pixel data is: far past the end.
  std::string offsetPastTheEnd = sprite;
  // Bytes 10 to 13 hold the offset, little-endian; the count of 4 is needed because the literal
  // starts with a NUL byte, which would otherwise end it at no characters.
  offsetPastTheEnd.replace(10, 4, "\x00\xFF\xFF\xFF", 4);
  // Rows of 150 pixels take 450 bytes, padded to 452 in the file.
  BmpFields logoWithoutPadding = withSize(150, 96, 450 * 96);

  // shape is held by reference; the constants it binds to live for the whole program.
  struct Case {
    const char* what;
    std::string file;
    const ImageShape& shape;
    const char* problem;
  } cases[] = {
      {"no bytes", "", kSprite, "not a BMP picture"},
      {"the headers cut short", sprite.substr(0, 53), kSprite, "not a BMP picture"},
      {"another signature", "BA" + sprite.substr(2), kSprite, "not a BMP picture"},
      {"text", std::string(100, 'x'), kSprite, "not a BMP picture"},
      {"an OS/2 header", bmpFile(os2Header), kSprite,
       "a BMP header of 12 bytes, not the 40-byte one"},
      {"a version 5 header", bmpFile(v5Header), kSprite,
       "a BMP header of 124 bytes, not the 40-byte one"},
      {"1 bit", bmpFile(withFormat(1, 0, 62)), kSprite, "not an uncompressed 16- or 24-bit BMP"},
      {"4 bits", bmpFile(withFormat(4, 0, 118)), kSprite, "not an uncompressed 16- or 24-bit BMP"},
      {"8 bits", bmpFile(withFormat(8, 0, 1078)), kSprite, "not an uncompressed 16- or 24-bit BMP"},
      {"32 bits", bmpFile(withFormat(32, 0)), kSprite, "not an uncompressed 16- or 24-bit BMP"},
      {"run-length coded, 8 bits", bmpFile(withFormat(8, 1, 1078)), kSprite,
       "not an uncompressed 16- or 24-bit BMP"},
      {"run-length coded, 4 bits", bmpFile(withFormat(4, 2, 118)), kSprite,
       "not an uncompressed 16- or 24-bit BMP"},
      {"16-bit bit fields", bmpFile(withFormat(16, 3, 66)), kSprite,
       "not an uncompressed 16- or 24-bit BMP"},
      {"32-bit bit fields", bmpFile(withFormat(32, 3, 66)), kSprite,
       "not an uncompressed 16- or 24-bit BMP"},
      {"24 bits marked compressed", bmpFile(withFormat(24, 1)), kSprite,
       "not an uncompressed 16- or 24-bit BMP"},
      {"top-down", bmpFile(withSize(32, -32)), kSprite, "rows stored top-down"},
      {"the most negative height", bmpFile(withSize(32, INT_MIN, 0)), kSprite,
       "rows stored top-down"},
      {"65536 square", bmpFile(withSize(65536, 65536, 100)), kBackground,
       "65536x65536, a background is 320x240"},
      {"two billion wide", bmpFile(withSize(2000000000, 1, 100)), kSprite,
       "2000000000x1, a sprite is 32x32"},
      {"the widest", bmpFile(withSize(INT_MAX, 32, 0)), kSprite,
       "2147483647x32, a sprite is 32x32"},
      {"no width", bmpFile(withSize(0, 32)), kSprite, "0x32, a sprite is 32x32"},
      {"no height", bmpFile(withSize(32, 0)), kSprite, "32x0, a sprite is 32x32"},
      {"a negative width", bmpFile(withSize(-32, 32, 3072)), kSprite, "-32x32, a sprite is 32x32"},
      {"a pixel too narrow", bmpFile(withSize(31, 32)), kSprite, "31x32, a sprite is 32x32"},
      {"a pixel too tall", bmpFile(withSize(32, 33)), kSprite, "32x33, a sprite is 32x32"},
      {"a logo too tall", bmpFile(withSize(150, 129)), kLogo,
       "150x129, the logo is 150 wide and 1 to 128 high"},
      {"a strip too narrow", bmpFile(withSize(383, 8)), kFontStrip,
       "383x8, a font strip is 384 to 1024 wide and 8 to 1024 high"},
      {"pixel data inside the header", bmpFile(offsetInHeader), kSprite,
       "pixel data placed inside the header"},
      {"pixel data past the end", offsetPastTheEnd, kSprite, "pixel data cut short"},
      {"a byte short", bmpFile(oneByteShort), kSprite, "pixel data cut short"},
      {"rows left unpadded", bmpFile(logoWithoutPadding), kLogo, "pixel data cut short"},
  };
  for (const Case& c : cases) EXPECT_EQ(problemOf(c.file, c.shape), c.problem) << c.what;
}

TEST(BmpHeader, LetsThroughWhatTheLibraryLoadsRight) {
  BmpFields sixteenBits;
  sixteenBits.bitsPerPixel = 16;
  // 385 pixels of 2 bytes take 770 bytes, padded to 772.
  BmpFields oddStrip = withSize(385, 9);
  // 385 by 9 lies within the strip's bounds of 384 to 1024 by 8 to 1024, so only the padding of
  // the odd row is under test.
  oddStrip.bitsPerPixel = 16;
  BmpFields afterAGap;
  // A gap of 1024 bytes between the headers and the pixel data is accepted; only an offset inside
  // the header or one leaving too few bytes is refused above.
  afterAGap.dataOffset = 54 + 1024;
  BmpFields withTrailingBytes;
  // Ten bytes beyond the 3072 needed are allowed; only too few bytes are refused.
  withTrailingBytes.pixelBytes = 32 * 96 + 10;

  struct Case {
    const char* what;
    std::string file;
    const ImageShape& shape;
  } cases[] = {
      {"a 24-bit sprite", bmpFile(BmpFields{}), kSprite},
      {"a 16-bit sprite", bmpFile(sixteenBits), kSprite},
      {"a background", bmpFile(withSize(320, 240)), kBackground},
      {"the shortest logo", bmpFile(withSize(150, 1)), kLogo},
      {"the tallest logo", bmpFile(withSize(150, 128)), kLogo},
      {"a padded 16-bit strip", bmpFile(oddStrip), kFontStrip},
      {"a padded 24-bit logo", bmpFile(withSize(150, 96)), kLogo},
      {"pixel data after a gap", bmpFile(afterAGap), kSprite},
      {"bytes after the pixel data", bmpFile(withTrailingBytes), kSprite},
  };
  for (const Case& c : cases) EXPECT_EQ(problemOf(c.file, c.shape), "") << c.what;
}

// Whatever the point at which a good file is cut, the rest is not read.
TEST(BmpHeader, RefusesEveryCutOfAGoodFile) {
  // 8 pixels of 3 bytes make 24-byte rows with no padding, so the file is 54 + 8 * 24 = 246 bytes
  // and the loop tries lengths 0 to 245.
  const std::string icon = bmpFile(withSize(8, 8));
  const ImageShape kIcon = {"an icon", 8, 8, 8, 8};
  // Asserted first, so any failure in the loop comes from the cut and not from the file itself.
  ASSERT_EQ(problemOf(icon, kIcon), "");
  // Below 54 bytes the headers are incomplete; from 54 on the headers are whole but the pixel rows
  // are not.
  for (size_t length = 0; length < icon.size(); ++length)
    EXPECT_EQ(problemOf(icon.substr(0, length), kIcon),
              length < 54 ? "not a BMP picture" : "pixel data cut short")
        << length;
}

}  // namespace
