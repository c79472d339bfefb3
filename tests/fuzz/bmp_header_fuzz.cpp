// Fuzzes the check that stands between a picture file in the run folder and
// the game library's loader, which trusts the file's headers. Any bytes must
// be judged without a read past them, and whatever is let through as any
// role must decode, through the library, to the size its headers give, in
// the screen's colours, every pixel the one the file holds.
//
// The seeds (corpus/bmp_header_fuzz/) are cut from the baked pictures: the small ones
// whole, the headers of the large ones, the life icon again at 16 bits, and
// the logo's bottom row, whose 450 bytes are padded to 452.
#include <allegro.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gfx/images.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace {

using data_files::ImageRole;

const ImageRole kRoles[] = {ImageRole::Background, ImageRole::Cursor,   ImageRole::FontStrip,
                            ImageRole::Sprite,     ImageRole::BeltTile, ImageRole::Icon,
                            ImageRole::Logo};

uint32_t readU32(const uint8_t* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// The colour of pixel (x, y) as the file holds it, read here without the
// library: rows bottom-up, each padded to 4 bytes; 24 bits as blue, green,
// red; 16 bits as 5 bits each of red, green and blue.
int fileColour(const uint8_t* data, int width, int height, int bits, int x, int y) {
  const size_t rowBytes = (size_t(width) * (bits / 8) + 3) / 4 * 4;
  const uint8_t* p =
      data + readU32(data + 10) + rowBytes * size_t(height - 1 - y) + size_t(x) * size_t(bits / 8);
  if (bits == 24) return makecol16(p[2], p[1], p[0]);
  const int word = p[0] | p[1] << 8;
  return makecol16(_rgb_scale_5[word >> 10 & 31], _rgb_scale_5[word >> 5 & 31],
                   _rgb_scale_5[word & 31]);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  headless::reset();
  platform::initLibrary();
  set_color_depth(16);
  set_color_conversion(COLORCONV_24_TO_16);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (ImageRole role : kRoles) {
    BITMAP* image = nullptr;
    try {
      image = decodeImage("fuzz.bmp", role, data, size);
    } catch (const std::string&) {
      continue;
    }
    const int width = int(readU32(data + 18)), height = int(readU32(data + 22));
    const int bits = data[28];
    if (bitmap_color_depth(image) != 16 || image->w != width || image->h != height) std::abort();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (getpixel(image, x, y) != fileColour(data, width, height, bits, x, y)) std::abort();
    releaseImage(image);
  }
  return 0;
}
