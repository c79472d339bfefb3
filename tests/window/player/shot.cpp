/*
 * Turns the X server's screen into a shot of logical pixels and the game's bitmaps into pictures,
 * then tells where a picture shows in a shot. grab fills the shot from one middle pixel per block,
 * read while the server is held. pictureOf and its two wrappers keep only a bitmap's opaque
 * pixels, shuffled in a fixed order. compare counts how many of those pixels the shot shows
 * wrongly. shows runs a quick check on the first pixels, then a full one. findInRow runs shows at
 * every x and keeps the best match.
 */
#include "tests/window/player/shot.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "gfx/images.h"
#include "tests/window/game_rect.h"

namespace player {

namespace {

// Counts the zero bits below the mask's lowest set bit, so 0xff0000 gives 16; an empty mask gives
// 0.
int shiftOf(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) mask >>= 1, ++shift;
  return shift;
}

}  // namespace

DisplayLayout screenLayout(Display* display) {
  return window_tests::gameLayoutOnScreen(DisplayWidth(display, DefaultScreen(display)),
                                          DisplayHeight(display, DefaultScreen(display)));
}

bool Shot::grab(Display* display) {
  const DisplayLayout layout = screenLayout(display);
  const int scale = layout.scale;
  // One row of screen pixels through the middle of each row of blocks: at
  // 9x the whole picture would be 25 MB for the server to copy out each
  // time, and the player's looking would load the machine it measures.
  // The server is held meanwhile, so that the rows come from one frame.
  XGrabServer(display);
  bool whole = true;
  // The first row the server refuses ends the loop; later rows keep the previous shot's bytes, and
  // grab returns false.
  for (int y = 0; y < kScreenHeight && whole; ++y) {
    XImage* row = XGetImage(display, DefaultRootWindow(display), layout.offsetX,
                            layout.offsetY + y * scale + scale / 2, unsigned(kScreenWidth * scale),
                            1, AllPlanes, ZPixmap);
    if (!row) {
      whole = false;
      break;
    }
    const int redShift = shiftOf(row->red_mask), greenShift = shiftOf(row->green_mask),
              blueShift = shiftOf(row->blue_mask);
    for (int x = 0; x < kScreenWidth; ++x) {
      // The middle of each block: at scale 3, logical x 5 reads screen x 16, inside the block
      // 15..17.
      unsigned long p = XGetPixel(row, x * scale + scale / 2, 0);
      unsigned char* out = &rgb_[(y * kScreenWidth + x) * 3];
      // Masking and shifting puts each channel in the low bits: a green mask of 0xff00 shifts by
      // 8.
      out[0] = (p & row->red_mask) >> redShift;
      out[1] = (p & row->green_mask) >> greenShift;
      out[2] = (p & row->blue_mask) >> blueShift;
    }
    XDestroyImage(row);
  }
  XUngrabServer(display);
  XFlush(display);
  return whole;
}

bool Shot::save(const std::string& path) const {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  std::vector<unsigned char> row(2 * kScreenWidth * 3);
  for (int y = 0; y < kScreenHeight; ++y) {
    // Each logical pixel fills two bytes-triples across, and each row is written twice, so 320x240
    // becomes 640x480.
    for (int x = 0; x < 2 * kScreenWidth; ++x) std::memcpy(&row[x * 3], at(x / 2, y), 3);
    for (int i = 0; i < 2; ++i) std::fwrite(row.data(), 1, row.size(), out);
  }
  return std::fclose(out) == 0;
}

Picture pictureOf(BITMAP* bitmap) {
  Picture picture;
  // The box starts inverted so that the first opaque pixel sets it; a wholly masked bitmap keeps
  // left = w, top = h and right = bottom = -1.
  picture.left = bitmap->w;
  picture.top = bitmap->h;
  for (int y = 0; y < bitmap->h; ++y)
    for (int x = 0; x < bitmap->w; ++x) {
      int c = getpixel(bitmap, x, y);
      if (c == bitmap_mask_color(bitmap)) continue;
      picture.ink.push_back({x, y, getr16(c), getg16(c), getb16(c)});
      picture.left = std::min(picture.left, x);
      picture.top = std::min(picture.top, y);
      picture.right = std::max(picture.right, x);
      picture.bottom = std::max(picture.bottom, y);
    }
  // A fixed shuffle, so that every run compares the same way.
  unsigned seed = 12345;
  // A Fisher-Yates shuffle driven by a fixed linear congruential seed, so the order is the same on
  // every run.
  for (size_t i = picture.ink.size(); i > 1; --i) {
    seed = seed * 1103515245 + 12345;
    std::swap(picture.ink[i - 1], picture.ink[(seed >> 8) % i]);
  }
  return picture;
}

Picture loadPicture(const data_files::ImageFile& file) {
  BITMAP* bitmap = loadImage(file);
  Picture picture = pictureOf(bitmap);
  destroy_bitmap(bitmap);
  return picture;
}

Picture textPicture(const BitmapFont& font, const std::string& text, FontColour colour) {
  BITMAP* bitmap = create_bitmap(8 * static_cast<int>(text.size()), 8);
  clear_to_color(bitmap, bitmap_mask_color(bitmap));
  font.drawText(bitmap, text, 0, 0, colour);
  Picture picture = pictureOf(bitmap);
  destroy_bitmap(bitmap);
  return picture;
}

Agreement compare(const Shot& shot, const Picture& picture, int x, int y, int allowed, size_t limit,
                  const Hidden* hidden) {
  Agreement a;
  // Pixels off the screen or marked hidden count as neither seen nor wrong.
  limit = std::min(limit, picture.ink.size());
  for (size_t n = 0; n < limit; ++n) {
    const Ink& i = picture.ink[n];
    int sx = x + i.dx, sy = y + i.dy;
    if (sx < 0 || sx >= kScreenWidth || sy < 0 || sy >= kScreenHeight) continue;
    if (hidden && (*hidden)[sy * kScreenWidth + sx]) continue;
    ++a.seen;
    // Stops as soon as wrong passes `allowed`, so wrong is at most allowed + 1.
    if (!sameColour(shot.at(sx, sy), i.r, i.g, i.b) && ++a.wrong > allowed) break;
  }
  return a;
}

bool shows(const Shot& shot, const Picture& picture, int x, int y, int leastSeen,
           const Hidden* hidden) {
  // A tenth of the ink may be wrong: 200 pixels allow 20.
  int allowed = static_cast<int>(picture.ink.size()) / 10;
  // Most wrong placements fail within the first pixels.
  if (compare(shot, picture, x, y, 6, 16, hidden).wrong > 6) return false;
  Agreement a = compare(shot, picture, x, y, allowed, SIZE_MAX, hidden);
  // For example, 150 pixels seen with 15 wrong passes when at least 150 are allowed wrong.
  return a.wrong <= allowed && a.seen >= leastSeen && a.wrong * 10 <= a.seen;
}

std::vector<int> allOf(int n) {
  std::vector<int> all(n);
  for (int i = 0; i < n; ++i) all[i] = i;
  return all;
}

Found findInRow(const Shot& shot, const std::vector<Picture>& pictures,
                const std::vector<int>& which, int y, int from, int to) {
  Found best;
  // shows has already required 120 seen pixels, so the ratio never divides by zero; on a tie the
  // strict < keeps the earlier x and index.
  double bestWrong = 1;
  for (int x = from; x <= to; ++x)
    for (int i : which) {
      if (!shows(shot, pictures[i], x, y, 120)) continue;
      Agreement a = compare(shot, pictures[i], x, y, INT_MAX);
      double wrong = double(a.wrong) / a.seen;
      if (best.index < 0 || wrong < bestWrong) {
        best = {i, x};
        bestWrong = wrong;
      }
    }
  return best;
}

}  // namespace player
