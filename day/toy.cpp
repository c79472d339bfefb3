#include "day/toy.h"

#include <cstdlib>

#include "gfx/sprite_bank.h"
#include "platform/screen_size.h"

namespace {

struct ToyPrice {
  int boys;
  int girls;
};

// The shop's price list, by kind (named after the toy's image file). A 0 is a toy that gender never
// buys: boys pass on the two dolls, girls on the action figure and the superhero.
constexpr ToyPrice kPrices[Toy::kKinds] = {
    {20, 10},    //  0 starfighter
    {10, 0},     //  1 actionfigure
    {40, 40},    //  2 baseballbat
    {20, 20},    //  3 basketball
    {10, 20},    //  4 bigrabitatodoll
    {60, 60},    //  5 boombox
    {80, 120},   //  6 camera
    {0, 20},     //  7 doll
    {10, 20},    //  8 frienddoll
    {10, 30},    //  9 beedoll
    {70, 30},    // 10 hyperfirerc
    {150, 100},  // 11 handheldgame
    {30, 10},    // 12 racecar
    {10, 10},    // 13 rubixcube
    {0, 20},     // 14 smallbeardoll
    {10, 20},    // 15 smallpuppydoll
    {10, 10},    // 16 top
    {10, 0},     // 17 superhero
    {40, 30},    // 18 train
    {20, 20},    // 19 watergun
};

// A toy at the screen's width is wholly past its right edge.
constexpr int kBeltEnd = kScreenWidth;

}  // namespace

int toyPrice(int kind, bool girl) { return girl ? kPrices[kind].girls : kPrices[kind].boys; }

void Toy::restock() {
  held_ = false;
  kind_ = std::rand() % kKinds;
  boysPrice_ = toyPrice(kind_, false);
  girlsPrice_ = toyPrice(kind_, true);
  onBelt_ = true;
}

void Toy::advance() {
  if (held_) return;
  x_ += 1;
  if (x_ >= kBeltEnd) onBelt_ = false;
}

void Toy::draw(BITMAP* target, const SpriteBank& bank) const {
  // A toy that was never restocked has no kind and so no image to draw.
  if (!onBelt_ || kind_ < 0 || kind_ >= kKinds) return;
  draw_sprite(target, bank.toyImage(kind_), x_, y_);
}
