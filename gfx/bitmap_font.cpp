#include "gfx/bitmap_font.h"

#include <array>

#include "data/data_files.h"
#include "gfx/images.h"

namespace {

// Byte value to glyph cell, built once at compile time. Letters of either
// case share a cell; 0xA9 is the copyright sign.
constexpr std::array<signed char, 256> makeGlyphTable() {
  std::array<signed char, 256> table{};
  for (auto& g : table) g = -1;
  for (int i = 0; i < 26; ++i) {
    table['A' + i] = static_cast<signed char>(i);
    table['a' + i] = static_cast<signed char>(i);
  }
  const char punctuation[] = " .?!+-$%";
  for (int i = 0; i < 8; ++i)
    table[static_cast<unsigned char>(punctuation[i])] = static_cast<signed char>(26 + i);
  for (int i = 0; i < 10; ++i) table['0' + i] = static_cast<signed char>(34 + i);
  table['('] = 44;
  table[')'] = 45;
  table[0xA9] = 46;
  table['"'] = 47;
  return table;
}

constexpr std::array<signed char, 256> kGlyphTable = makeGlyphTable();

}  // namespace

BitmapFont::BitmapFont() {
  try {
    for (FontColour colour : {White, Red, Yellow, Blue})
      strips_[colour] = loadImage(data_files::kFontStrips[colour]);
  } catch (...) {
    // A strip that does not decode ends start-up; the others go with it.
    for (BITMAP*& strip : strips_) releaseImage(strip);
    throw;
  }
}

BitmapFont::~BitmapFont() {
  for (BITMAP*& strip : strips_) releaseImage(strip);
}

int BitmapFont::glyphOf(unsigned char c) { return kGlyphTable[c]; }

void BitmapFont::drawText(BITMAP* target, const std::string& text, int x, int y,
                          FontColour colour) const {
  BITMAP* strip = strips_[colour];
  if (!strip) return;
  int column = 0;
  for (unsigned char c : text) {
    if (c == '\n') {
      y += kGlyphSize;
      column = 0;
      continue;
    }
    // The table holds cell numbers, -1 for none, not characters.
    int glyph = kGlyphTable[c];  // NOLINT(bugprone-signed-char-misuse)
    if (glyph >= 0)
      masked_blit(strip, target, glyph * kGlyphSize, 0, x + column * kGlyphSize, y, kGlyphSize,
                  kGlyphSize);
    ++column;
  }
}
