/*
 * Loads every picture the player compares against once, then reads a grabbed shot through them.
 * The field background is copied into a flat array of three ints per pixel, which fieldShown and
 * differsFromField compare with the shot. Numbers are read in 8-pixel cells: number and numberIn
 * walk the cells and digitAt matches one cell against the ten glyphs of a colour. beltToys and
 * customerAt look for the loaded toy and customer pictures at the rows and lanes the game draws
 * them.
 */
#include "tests/window/player/game_pictures.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "data/data_files.h"
#include "day/customer.h"
#include "gfx/images.h"

namespace player {

// The faces are taken from the digit glyphs, so the digits must be built before the loop that
// picks them.
Pictures::Pictures(const BitmapFont& font) {
  for (const auto& file : data_files::kToyImages) toys.push_back(loadPicture(file));
  for (const auto& file : data_files::kCustomerImages) customers.push_back(loadPicture(file));
  for (const auto& file : data_files::kBriselFrames) brisel.push_back(loadPicture(file));
  life = loadPicture(data_files::kLifeIcon);
  fail = loadPicture(data_files::kFailIcon);
  BITMAP* bitmap = loadImage(data_files::kFieldBackground);
  // Pixel (x, y) keeps its red, green and blue at index (y * kScreenWidth + x) * 3.
  field.resize(kScreenWidth * kScreenHeight * 3);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      int c = getpixel(bitmap, x, y);
      int* out = &field[(y * kScreenWidth + x) * 3];
      out[0] = getr16(c), out[1] = getg16(c), out[2] = getb16(c);
    }
  destroy_bitmap(bitmap);
  auto sign = [&](const char* text, int x, int y, FontColour colour) {
    return Sign{textPicture(font, text, colour), x, y};
  };
  pickToy = sign("Pick a Toy", 120, 104, White);
  pickCustomer = sign("Pick a Customer", 100, 104, White);
  throwIt = sign("Throw with the mouse!!", 72, 104, White);
  ready = sign("Ready!", 136, 112, Yellow);
  gameOver = sign("Game  Over", 120, 112, Yellow);
  bonusCard = sign("Bonus Round!", 112, 112, Yellow);
  catchTheToys = sign("Catch the Toys!", 100, 232, Yellow);
  dayComplete = sign("Day  Complete!", 104, 112, Blue);
  perfect = sign("Perfect  $2000", 104, 120, Blue);
  bonusCount = sign("Bonus x ", 120, 128, Yellow);
  salesCount = sign("Sales x ", 120, 128, Yellow);
  earningsLine = sign("Earnings $", 96, 136, White);
  dollar = sign("$", 0, 8, White);
  for (FontColour colour : {White, Red, Blue, Yellow}) {
    for (int d = 0; d < 10; ++d) digits[colour][d] = textPicture(font, std::to_string(d), colour);
    // The face of a glyph is its commonest colour; the rest is its shadow.
    const std::vector<Ink>& ink = digits[colour][8].ink;
    // The face is the ink colour that occurs most often in the glyph for 8; on a tie max_element
    // keeps the first such ink.
    faces[colour] = *std::max_element(ink.begin(), ink.end(), [&](const Ink& a, const Ink& b) {
      auto count = [&](const Ink& c) {
        return std::count_if(ink.begin(), ink.end(),
                             [&](const Ink& o) { return o.r == c.r && o.g == c.g && o.b == c.b; });
      };
      return count(a) < count(b);
    });
  }
}

bool Pictures::fieldShown(const Shot& shot) const {
  int agree = 0, all = 0;
  // Samples every third pixel of rows 20 to 107 and passes at 80 per cent or more agreeing: 80 of
  // 100 samples pass, 79 do not.
  for (int y = 20; y < 110; y += 3)
    for (int x = 1; x < kScreenWidth; x += 3) {
      const int* c = &field[(y * kScreenWidth + x) * 3];
      agree += sameColour(shot.at(x, y), c[0], c[1], c[2]);
      ++all;
    }
  return agree * 10 >= all * 8;
}

bool Pictures::differsFromField(const Shot& shot, int x, int y) const {
  const int* c = &field[(y * kScreenWidth + x) * 3];
  const unsigned char* p = shot.at(x, y);
  // A pixel within 12 of the field in every channel still counts as field.
  return std::abs(p[0] - c[0]) > 12 || std::abs(p[1] - c[1]) > 12 || std::abs(p[2] - c[2]) > 12;
}

int Pictures::number(const Shot& shot, int x, int y, FontColour colour) const {
  // The value stays -1 until a first digit is read, then grows one cell at a time: cells reading
  // 4, 0, 7 give 4, 40, 407. Reading stops at the first cell that is no digit, or after ten cells.
  int value = -1;
  for (int cell = 0; cell < 10; ++cell, x += 8) {
    int digit = digitAt(shot, x, y, colour);
    if (digit < 0) break;
    value = (value < 0 ? 0 : value * 10) + digit;
  }
  return value;
}

int Pictures::numberIn(const Shot& shot, int x0, int x1, int y, FontColour colour) const {
  // Tries the cells 8 apart and reads from the first that holds a digit; day() tries 152, 160, up
  // to 184.
  for (int x = x0; x <= x1; x += 8)
    if (digitAt(shot, x, y, colour) >= 0) return number(shot, x, y, colour);
  return -1;
}

int Pictures::digitAt(const Shot& shot, int x, int y, FontColour colour) const {
  if (x < 0 || x + 8 > kScreenWidth || y < 0 || y + 8 > kScreenHeight) return -1;
  for (int d = 0; d < 10; ++d) {
    const Picture& glyph = digits[colour][d];
    // Each glyph pixel maps to its ink, or to null where the glyph leaves the cell bare; the ink's
    // dx and dy must lie in 0 to 7.
    const Ink* inked[8][8] = {};
    for (const Ink& i : glyph.ink) inked[i.dy][i.dx] = &i;
    const Ink& face = faces[colour];
    int wrong = 0;
    for (int v = 0; v < 8 && wrong <= 1; ++v)
      for (int u = 0; u < 8; ++u) {
        const unsigned char* p = shot.at(x + u, y + v);
        const Ink* i = inked[v][u];
        // A pixel is wrong when it is inked but of another colour, or bare yet showing the face's
        // colour. The loop stops a digit once two are wrong, and the first digit from 0 up with at
        // most one wrong pixel is taken.
        wrong += i ? !sameColour(p, i->r, i->g, i->b) : sameColour(p, face.r, face.g, face.b);
      }
    if (wrong <= 1) return d;
  }
  return -1;
}

int Pictures::earnings(const Shot& shot) const {
  // The figure is read from x 8 only while the dollar sign shows at (0, 8).
  return dollar.on(shot) ? number(shot, 8, 8, White) : -1;
}

int Pictures::icons(const Shot& shot, const Picture& icon, int x, int y) const {
  int n = 0;
  while (n < 5 && shows(shot, icon, x + 8 * n, y)) ++n;
  return n;
}

int Pictures::day(const Shot& shot) const { return numberIn(shot, 152, 184, 120, Red); }

std::vector<BeltToy> beltToys(const Shot& shot, const Pictures& pictures) {
  static const std::vector<int> kinds = allOf(Toy::kKinds);
  std::vector<BeltToy> toys;
  // Starts at -24 so that a toy partly off the left edge is still found. Once a toy matches at x,
  // x to x + 3 is searched again and its x is taken from that search; the scan then goes on from
  // toy.x + 32.
  for (int x = -24; x < kScreenWidth - 8; ++x) {
    Found toy = findInRow(shot, pictures.toys, kinds, kBeltY, x, x);
    if (toy.index < 0) continue;
    toy = findInRow(shot, pictures.toys, kinds, kBeltY, x, x + 3);
    toys.push_back({toy.x, toy.index});
    // Toys ride 40 pixels apart and never overlap.
    x = toy.x + 31;
  }
  return toys;
}

int customerAt(const Shot& shot, const Pictures& pictures, int lane) {
  // The list of every customer image index is built once.
  static const std::vector<int> images = allOf(data_files::kCustomerImages.size());
  const int x = Customer::kLaneX[lane];
  return findInRow(shot, pictures.customers, images, Customer::kTop, x, x).index;
}

}  // namespace player
