/*
 * Checks pictures pixel by pixel through PixelAt readers, each wrapping either a bitmap or a
 * presented frame's logical pixels. showsText draws the expected text into a mask-filled scratch
 * Picture and checks only the pixels that were inked. showsImage skips mask and off-screen pixels,
 * and differences counts mismatches over a band of rows.
 */
#include "tests/support/screen_checks.h"

#include "platform/screen_size.h"

PixelAt pixelsOf(BITMAP* picture) {
  return [picture](int x, int y) { return getpixel(picture, x, y); };
}

PixelAt pixelsOf(const headless::Frame& frame) {
  // The frame is captured by reference, so it must outlive the returned PixelAt.
  return [&frame](int x, int y) { return frame.logicalPixel(x, y); };
}

bool showsText(const BitmapFont& font, const PixelAt& picture, const std::string& text, int x,
               int y, FontColour colour) {
  Picture expected;
  const int mask = bitmap_mask_color(expected.bitmap);
  // With the scratch filled with the mask colour, any pixel still equal to the mask was not inked
  // and is not checked.
  clear_to_color(expected.bitmap, mask);
  font.drawText(expected.bitmap, text, x, y, colour);
  // The checked box is kGlyphSize rows high and kGlyphSize columns per character, clipped at the
  // right screen edge; "AB" at x 0 covers columns 0 to 2*kGlyphSize-1.
  for (int py = y; py < y + BitmapFont::kGlyphSize; ++py)
    for (int px = x; px < x + BitmapFont::kGlyphSize * int(text.size()) && px < kScreenWidth;
         ++px) {
      int want = getpixel(expected.bitmap, px, py);
      if (want != mask && picture(px, py) != want) return false;
    }
  return true;
}

bool showsImage(const PixelAt& picture, BITMAP* image, int x, int y) {
  for (int dy = 0; dy < image->h; ++dy)
    for (int dx = 0; dx < image->w; ++dx) {
      int c = getpixel(image, dx, dy);
      if (c == bitmap_mask_color(image)) continue;
      if (x + dx < 0 || x + dx >= kScreenWidth || y + dy < 0 || y + dy >= kScreenHeight) continue;
      if (picture(x + dx, y + dy) != c) return false;
    }
  return true;
}

int differences(const PixelAt& picture, BITMAP* expected, int y0, int y1) {
  int count = 0;
  // y1 is inclusive, so the default 0 to 239 covers all 240 rows.
  for (int y = y0; y <= y1; ++y)
    for (int x = 0; x < kScreenWidth; ++x) count += picture(x, y) != getpixel(expected, x, y);
  return count;
}

Picture::Picture() : bitmap(create_bitmap(kScreenWidth, kScreenHeight)) { clear_bitmap(bitmap); }

Picture::~Picture() { destroy_bitmap(bitmap); }
