// The game's pictures and texts as the player knows them from the data
// files, with where each screen draws them: the signs that tell one screen
// from another, the numbers of the heads-up display and the tallies, the
// toys on the belt and the customers at the counter.
#pragma once

#include <vector>

#include "day/toy.h"
#include "gfx/bitmap_font.h"
#include "tests/window/player/shot.h"

namespace player {

// A text the game draws at a place of its own.
struct Sign {
  Picture picture;
  int x, y;
  // Whether the shot shows the text at its place.
  bool on(const Shot& shot) const { return shows(shot, picture, x, y); }
};

// Every picture the player looks for, loaded once from the data files.
struct Pictures {
  // Loads them, the texts drawn with `font`; throws the loader's message
  // for a data file that cannot be read.
  explicit Pictures(const BitmapFont& font);

  // Whether the field's picture shows around the middle of the screen,
  // where only texts may cover it.
  bool fieldShown(const Shot& shot) const;
  // Whether logical pixel (x, y) shows something other than the field.
  bool differsFromField(const Shot& shot, int x, int y) const;

  // The number written in the game's font from (x, y) on, or -1.
  int number(const Shot& shot, int x, int y, FontColour colour) const;
  // The first number in the cells from x0 to x1 on row y, or -1.
  int numberIn(const Shot& shot, int x0, int x1, int y, FontColour colour) const;
  // The digit whose glyph fills the cell at (x, y): its ink, face and drop
  // shadow, shows, and the rest of the cell is not of its face's colour, but
  // for one pixel.
  int digitAt(const Shot& shot, int x, int y, FontColour colour) const;

  // The earnings in the heads-up display, or -1.
  int earnings(const Shot& shot) const;
  // Icons of a row drawn 8 apart from (x, y), at most five.
  int icons(const Shot& shot, const Picture& icon, int x, int y) const;
  // The day on an opening or a card ("Day" and its number at (128, 120)).
  int day(const Shot& shot) const;

  std::vector<Picture> toys, customers, brisel;
  Picture life, fail;
  std::vector<int> field;
  Sign pickToy, pickCustomer, throwIt, ready, gameOver, bonusCard, catchTheToys, dayComplete,
      perfect, bonusCount, salesCount, earningsLine, dollar;
  Picture digits[4][10];
  Ink faces[4];
};

// Rows where the game draws Brisel (in the shop and on the field), the toys
// on the belt, and a toy she holds over her head.
constexpr int kBriselY = 160;
constexpr int kBeltY = 192;
constexpr int kHeldToyY = kBriselY - Toy::kSize;

struct BeltToy {
  int x, kind;
};

// The toys on the belt, left to right.
std::vector<BeltToy> beltToys(const Shot& shot, const Pictures& pictures);

// The customer image at a lane, or -1.
int customerAt(const Shot& shot, const Pictures& pictures, int lane);

}  // namespace player
