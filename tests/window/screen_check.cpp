// Checks a screenshot of the game's 640x480 window for a text or a picture
// where the game should have drawn it: the game's own font or image is drawn
// into a logical 320x240 picture, and every pixel it inks must show, doubled,
// in the screenshot. Run in the game's run folder (for its data files).
//
//   screen_check SHOT.rgb text "Ready!" 136 112 yellow
//   screen_check SHOT.rgb image sprites/etc/gizzwicklogo.bmp 85 44
//   screen_check SHOT.rgb row 160 sprites/brisel/briselthrow1.bmp ...
//
// The last form looks for any of the pictures at any x along the row.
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

// Whether the screen pixel pair of logical (x, y) shows colour c. The
// screen's deeper colours round the game's 16-bit ones a little.
bool showsColour(const std::vector<unsigned char>& shot, int x, int y, int c) {
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) {
      const unsigned char* p = &shot[((2 * y + dy) * 640 + 2 * x + dx) * 3];
      if (std::abs(p[0] - getr16(c)) > 8 || std::abs(p[1] - getg16(c)) > 8 ||
          std::abs(p[2] - getb16(c)) > 8)
        return false;
    }
  return true;
}

// Whether every opaque pixel of `image` shows with its corner at (x, y);
// pixels off the screen do not count, but some must be on it.
bool imageAt(const std::vector<unsigned char>& shot, BITMAP* image, int x, int y) {
  int onScreen = 0;
  for (int dy = 0; dy < image->h; ++dy)
    for (int dx = 0; dx < image->w; ++dx) {
      int c = getpixel(image, dx, dy);
      if (c == bitmap_mask_color(image)) continue;
      if (x + dx < 0 || x + dx >= 320 || y + dy < 0 || y + dy >= 240) continue;
      if (!showsColour(shot, x + dx, y + dy, c)) return false;
      ++onScreen;
    }
  return onScreen > 0;
}

// The game's own picture under `path`, with the role it is loaded in.
const data_files::ImageFile& gamePicture(const std::string& path) {
  const data_files::ImageFile* image = data_files::findImage(path.c_str());
  if (!image) throw path + " is not one of the game's pictures";
  return *image;
}

int findInRow(const std::vector<unsigned char>& shot, int y, int count, char** files) {
  platform::initLibrary();
  set_color_depth(16);
  set_color_conversion(COLORCONV_24_TO_16);
  bool found = false;
  for (int i = 0; i < count && !found; ++i) {
    try {
      BITMAP* image = loadImage(gamePicture(files[i]));
      for (int x = -image->w + 1; x < 320 && !found; ++x) found = imageAt(shot, image, x, y);
      destroy_bitmap(image);
    } catch (const std::string& message) {
      std::fprintf(stderr, "%s\n", message.c_str());
      return 2;
    }
  }
  platform::exitLibrary();
  return found ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 && !(argc == 5 && std::strcmp(argv[2], "row") == 0)) {
    std::fprintf(stderr,
                 "usage: screen_check SHOT.rgb text|image WHAT X Y [COLOUR]\n"
                 "       screen_check SHOT.rgb row Y FILE...\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<unsigned char> shot(640 * 480 * 3);
  if (!in.read(reinterpret_cast<char*>(shot.data()), shot.size())) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  std::string kind = argv[2], what = argv[3];
  if (kind == "row") return findInRow(shot, std::atoi(argv[3]), argc - 4, argv + 4);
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
      BITMAP* image = loadImage(gamePicture(what));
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
      if (!showsColour(shot, lx, ly, c)) ++wrong;
    }
  destroy_bitmap(expected);
  platform::exitLibrary();
  if (inked == 0 || wrong > 0) {
    std::printf("%s %s at (%d, %d): %d of %d pixels differ\n", kind.c_str(), what.c_str(), x, y,
                wrong, inked);
    return 1;
  }
  return 0;
}
