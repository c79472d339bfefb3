// One toy: a belt toy in the shop, or a falling toy in the bonus round.
#pragma once

#include <allegro.h>

class SpriteBank;

class Toy {
 public:
  // Kinds 0..19; the kind is also the toy's image index in the sprite bank.
  static constexpr int kKinds = 20;
  // Toys are 32x32 sprites.
  static constexpr int kSize = 32;

  // A blank toy at (0, 0): no kind (-1), no prices, not in play and not
  // drawn until restock() gives it a kind.
  Toy() = default;

  // Turns this toy into a fresh random one: a new kind from exactly one
  // rand() (replays depend on that count), its prices from the price table,
  // back in play and no longer held. The position is left to the caller.
  void restock();

  int x() const { return x_; }
  int y() const { return y_; }
  void setPosition(int x, int y) {
    x_ = x;
    y_ = y;
  }

  int kind() const { return kind_; }
  // Dollars a boy or a girl pays for it; 0 means they do not want it.
  int boysPrice() const { return boysPrice_; }
  int girlsPrice() const { return girlsPrice_; }

  // In play and drawn; cleared when it rides off the right end of the belt.
  bool onBelt() const { return onBelt_; }
  void setOnBelt(bool onBelt) { onBelt_ = onBelt; }
  // Brisel has it; a held toy stays in play but no longer rides the belt.
  bool held() const { return held_; }
  void setHeld(bool held) { held_ = held; }

  // One pixel of belt travel to the right, unless held. At x 320 the toy has
  // left the screen and drops out of play (onBelt false).
  void advance();

  // Draws the toy's image at its position while it is in play.
  void draw(BITMAP* target, const SpriteBank& bank) const;

 private:
  int x_ = 0;
  int y_ = 0;
  int kind_ = -1;
  int boysPrice_ = 0;
  int girlsPrice_ = 0;
  bool onBelt_ = false;
  bool held_ = false;
};

// Dollars a girl (or a boy) pays for a toy of `kind`, 0..19, from the shop's
// price list; 0 means that gender never buys it.
int toyPrice(int kind, bool girl);
