// What the screen shows, as the player sees it: a shot of the X server's
// screen in the game's logical pixels, and pictures (the game's images and
// texts) compared with it where the game draws them.
#pragma once

#include <X11/Xlib.h>
#include <allegro.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "gfx/bitmap_font.h"
#include "platform/display_layout.h"
#include "platform/screen_size.h"

namespace player {

// Where the game shows its picture on the X server's screen (the offset in
// screen pixels): in the window the test names, or filling the screen.
DisplayLayout screenLayout(Display* display);

// The picture on the screen in the game's logical pixels: the middle window
// pixel of each block, as 8-bit RGB.
class Shot {
 public:
  // Takes the shot; false when the server gives no picture.
  bool grab(Display* display);

  // The RGB of logical pixel (x, y).
  const unsigned char* at(int x, int y) const { return &rgb_[(y * kScreenWidth + x) * 3]; }

  // Writes the shot as the game's picture at twice its size: raw 8-bit RGB,
  // 640x480.
  bool save(const std::string& path) const;

 private:
  std::vector<unsigned char> rgb_ = std::vector<unsigned char>(kScreenWidth * kScreenHeight * 3);
};

struct Ink {
  int dx, dy;
  int r, g, b;
};

// Whether a screen pixel shows a colour of the game's. The screen's deeper
// colours round the game's 16-bit ones a little.
inline bool sameColour(const unsigned char* p, int r, int g, int b) {
  return std::abs(p[0] - r) <= 8 && std::abs(p[1] - g) <= 8 && std::abs(p[2] - b) <= 8;
}

// The opaque pixels of an image or a text, in a scattered order: a wrong
// placement then shows within the first few pixels compared.
struct Picture {
  std::vector<Ink> ink;
  // The box of the opaque pixels.
  int left = 0, top = 0, right = -1, bottom = -1;
};

// The opaque pixels of a bitmap of the game's, of one of its data files, or
// of a text in the game's font.
Picture pictureOf(BITMAP* bitmap);
Picture loadPicture(const data_files::ImageFile& file);
Picture textPicture(const BitmapFont& font, const std::string& text, FontColour colour);

// How the picture placed at (x, y) agrees with the shot: the ink on the
// screen, and how much of it the screen does not show. Counting stops once
// more than `allowed` pixels are wrong.
struct Agreement {
  int seen = 0, wrong = 0;
};

// Pixels marked in `hidden` (logical pixels, row by row) may be covered by
// something drawn over the picture and do not count.
using Hidden = std::vector<char>;

// Compares the first `limit` pixels of the picture at (x, y) with the shot.
Agreement compare(const Shot& shot, const Picture& picture, int x, int y, int allowed,
                  size_t limit = SIZE_MAX, const Hidden* hidden = nullptr);

// Whether the picture shows at (x, y), but for a tenth of it (the pointer
// may cover some), with at least `leastSeen` of its pixels on the screen.
bool shows(const Shot& shot, const Picture& picture, int x, int y, int leastSeen = 1,
           const Hidden* hidden = nullptr);

// The numbers 0 .. n-1: every picture of a set.
std::vector<int> allOf(int n);

// Which of some pictures shows where: its index, or -1, and its x.
struct Found {
  int index = -1, x = 0;
};

// Where one of the pictures `which` shows in row y, from x `from` to `to`.
// Frames of one figure differ in few pixels, toys look alike in places, and
// a picture a pixel or two off its place may still pass: of all that show,
// the one that agrees best wins.
Found findInRow(const Shot& shot, const std::vector<Picture>& pictures,
                const std::vector<int>& which, int y, int from = -31, int to = kScreenWidth - 1);

}  // namespace player
