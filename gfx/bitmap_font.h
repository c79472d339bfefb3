// The game's own 8x8 bitmap font: four strips of the same 48 glyphs, one per
// colour. Every text on screen is drawn with it.
#pragma once

#include <allegro.h>

#include <string>

enum FontColour { White = 0, Red = 1, Blue = 2, Yellow = 3 };

class BitmapFont {
 public:
  static constexpr int kGlyphSize = 8;

  // Loads the four strips, white, red, yellow and blue.
  BitmapFont();
  ~BitmapFont();
  BitmapFont(const BitmapFont&) = delete;
  BitmapFont& operator=(const BitmapFont&) = delete;

  // Draws `text` with its first glyph's top-left corner at (x, y). Each byte
  // takes one 8-pixel column, drawn or not; a line feed goes 8 pixels down and
  // back to x. Nothing wraps: the target's clipping cuts off what runs over.
  void drawText(BITMAP* target, const std::string& text, int x, int y, FontColour colour) const;

  // The glyph cell of a byte, or -1 for a byte the font has no glyph for.
  static int glyphOf(unsigned char c);

 private:
  BITMAP* strips_[4] = {};
};
