// Checks a screenshot of the X server's screen for a text or a picture
// where the game should have drawn it: the game's own font or image is drawn
// into a logical 320x240 picture, and every pixel it inks must show as a
// whole block of the game's scale in the screenshot. Run in the game's run
// folder (for its data files).
//
//   screen_check SHOT.rgb text "Ready!" 136 112 yellow
//   screen_check SHOT.rgb image sprites/etc/gizzwicklogo.bmp 85 44
//   screen_check SHOT.rgb row 160 sprites/brisel/briselthrow1.bmp ...
//   screen_check SHOT.rgb layout
//
// The third form looks for any of the pictures at any x along the row. The
// last checks the picture's place: every logical pixel a solid block, and
// black all around it in the game's window.
//
// SHOT.rgb is raw 8-bit RGB of the whole screen, GIZZWICK_SCREEN
// ("WIDTHxHEIGHT", 640x480 when unset); the game's window is where
// GIZZWICK_GAME_RECT says (see game_rect.h). Exits 0 when everything
// matches.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/bitmap_font.h"
#include "gfx/images.h"
#include "platform/platform.h"
#include "tests/window/game_rect.h"

namespace {

// The screenshot, and where the game's picture lies in it.
struct Screen {
  int width = 640, height = 480;
  DisplayLayout layout;
  std::vector<unsigned char> rgb;

  const unsigned char* at(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

FontColour colourNamed(const std::string& name) {
  if (name == "red") return Red;
  if (name == "blue") return Blue;
  if (name == "yellow") return Yellow;
  return White;
}

// Whether every screen pixel of logical (x, y)'s block shows colour c. The
// screen's deeper colours round the game's 16-bit ones a little.
bool showsColour(const Screen& shot, int x, int y, int c) {
  const DisplayLayout& layout = shot.layout;
  for (int dy = 0; dy < layout.scale; ++dy)
    for (int dx = 0; dx < layout.scale; ++dx) {
      const int sx = windowX(layout, x) + dx, sy = windowY(layout, y) + dy;
      if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height) return false;
      const unsigned char* p = shot.at(sx, sy);
      if (std::abs(p[0] - getr16(c)) > 8 || std::abs(p[1] - getg16(c)) > 8 ||
          std::abs(p[2] - getb16(c)) > 8)
        return false;
    }
  return true;
}

// Every logical pixel one solid block, and the rest of the game's window
// black. Says what is wrong on standard output.
int checkLayout(const Screen& shot) {
  const DisplayLayout& l = shot.layout;
  const int left = l.offsetX, top = l.offsetY;
  const int right = left + kScreenWidth * l.scale, bottom = top + kScreenHeight * l.scale;
  // The window: the picture's rectangle widened by the bars on each side.
  const int winLeft = left - (l.width - kScreenWidth * l.scale) / 2;
  const int winTop = top - (l.height - kScreenHeight * l.scale) / 2;
  int uneven = 0, lit = 0;
  for (int y = std::max(winTop, 0); y < std::min(winTop + l.height, shot.height); ++y)
    for (int x = std::max(winLeft, 0); x < std::min(winLeft + l.width, shot.width); ++x) {
      const unsigned char* p = shot.at(x, y);
      if (x < left || x >= right || y < top || y >= bottom) {
        if (p[0] || p[1] || p[2]) ++lit;
        continue;
      }
      const int bx = left + (x - left) / l.scale * l.scale;
      const int by = top + (y - top) / l.scale * l.scale;
      if (std::memcmp(p, shot.at(bx, by), 3) != 0) ++uneven;
    }
  if (uneven || lit) {
    std::printf("at %dx, offset (%d, %d): %d pixels differ from their block, %d lit outside\n",
                l.scale, left, top, uneven, lit);
    return 1;
  }
  return 0;
}

// Whether every opaque pixel of `image` shows with its corner at (x, y);
// pixels off the screen do not count, but some must be on it.
bool imageAt(const Screen& shot, BITMAP* image, int x, int y) {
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

int findInRow(const Screen& shot, int y, int count, char** files) {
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
  const bool layout = argc == 3 && std::strcmp(argv[2], "layout") == 0;
  if (argc < 6 && !(argc == 5 && std::strcmp(argv[2], "row") == 0) && !layout) {
    std::fprintf(stderr,
                 "usage: screen_check SHOT.rgb text|image WHAT X Y [COLOUR]\n"
                 "       screen_check SHOT.rgb row Y FILE...\n"
                 "       screen_check SHOT.rgb layout\n");
    return 2;
  }
  Screen shot;
  if (const char* size = std::getenv("GIZZWICK_SCREEN"))
    if (std::sscanf(size, "%dx%d", &shot.width, &shot.height) != 2) {
      std::fprintf(stderr, "GIZZWICK_SCREEN is not WIDTHxHEIGHT: %s\n", size);
      return 2;
    }
  shot.layout = window_tests::gameLayoutOnScreen(shot.width, shot.height);
  shot.rgb.resize(size_t(shot.width) * shot.height * 3);
  std::ifstream in(argv[1], std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(shot.rgb.data()), std::streamsize(shot.rgb.size()))) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  if (layout) return checkLayout(shot);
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
