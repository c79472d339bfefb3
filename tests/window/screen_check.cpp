// Checks a screenshot of the game's 640x480 window for a text or a picture
// where the game should have drawn it: the game's own font or image is drawn
// into a logical 320x240 picture, and every pixel it inks must show, doubled,
// in the screenshot. Run in the game's run folder (for its data files).
//
//   screen_check SHOT.rgb text "Ready!" 136 112 yellow
//   screen_check SHOT.rgb image sprites/etc/gizzwicklogo.bmp 85 44
//
// SHOT.rgb is raw 8-bit RGB, 640x480. Exits 0 when everything matches.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/bitmap_font.h"
#include "gfx/images.h"
#include "platform/platform.h"

namespace {

FontColour colourNamed(const std::string& name) {
  if (name == "red") return Red;
  if (name == "blue") return Blue;
  if (name == "yellow") return Yellow;
  return White;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: screen_check SHOT.rgb text|image WHAT X Y [COLOUR]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<unsigned char> shot(640 * 480 * 3);
  if (!in.read(reinterpret_cast<char*>(shot.data()), shot.size())) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  std::string kind = argv[2], what = argv[3];
  int x = std::atoi(argv[4]), y = std::atoi(argv[5]);

  platform::initLibrary();
  set_color_depth(16);
  set_color_conversion(COLORCONV_24_TO_16);
  BITMAP* expected = create_bitmap(320, 240);
  clear_to_color(expected, bitmap_mask_color(expected));
  try {
    if (kind == "text") {
      BitmapFont font;
      font.drawText(expected, what, x, y, colourNamed(argc > 6 ? argv[6] : "white"));
    } else {
      BITMAP* image = loadImage(what);
      draw_sprite(expected, image, x, y);
      destroy_bitmap(image);
    }
  } catch (const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 2;
  }

  int inked = 0, wrong = 0;
  for (int ly = 0; ly < 240; ++ly)
    for (int lx = 0; lx < 320; ++lx) {
      int c = getpixel(expected, lx, ly);
      if (c == bitmap_mask_color(expected)) continue;
      ++inked;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const unsigned char* p = &shot[((2 * ly + dy) * 640 + 2 * lx + dx) * 3];
          // The screen's deeper colours round the game's 16-bit ones a little.
          if (std::abs(p[0] - getr16(c)) > 8 || std::abs(p[1] - getg16(c)) > 8 ||
              std::abs(p[2] - getb16(c)) > 8)
            ++wrong;
        }
    }
  destroy_bitmap(expected);
  platform::exitLibrary();
  if (inked == 0 || wrong > 0) {
    std::printf("%s %s at (%d, %d): %d of %d screen pixels differ\n", kind.c_str(), what.c_str(), x,
                y, wrong, inked * 4);
    return 1;
  }
  return 0;
}
