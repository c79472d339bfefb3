// A single toy: its prices, restocking, riding the belt and being drawn.
#include "day/toy.h"

#include <cstdlib>
#include <memory>
#include <set>

#include "gfx/sprite_bank.h"
#include "tests/support/test_support.h"

namespace {

// A restocked toy of the given kind, found by restocking until it comes up.
Toy toyOfKind(int kind) {
  // A fixed seed makes the search repeatable, so each call for a kind returns the same toy. The
  // 10000-try cap ends the loop if the kind never comes up, and callers then catch it with
  // ASSERT_EQ on kind().
  std::srand(7);
  Toy toy;
  for (int tries = 0; tries < 10000 && toy.kind() != kind; ++tries) toy.restock();
  return toy;
}

TEST(ToyTest, StartsBlankAndOutOfPlay) {
  Toy toy;
  EXPECT_EQ(toy.x(), 0);
  EXPECT_EQ(toy.y(), 0);
  // Kind -1 marks a toy that was never restocked; DrawsNothingOutOfPlay depends on it to show that
  // such a toy has no image.
  EXPECT_EQ(toy.kind(), -1);
  EXPECT_EQ(toy.boysPrice(), 0);
  EXPECT_EQ(toy.girlsPrice(), 0);
  EXPECT_FALSE(toy.onBelt());
  EXPECT_FALSE(toy.held());
}

// Reseeding replays the same sequence, so the kind should be the first number mod 20. For example,
// a first rand() of 45 gives kind 5.
TEST(ToyTest, RestockTakesItsKindFromExactlyOneRand) {
  for (unsigned seed : {1u, 42u, 20240u}) {
    std::srand(seed);
    const int first = std::rand();
    const int second = std::rand();
    std::srand(seed);
    Toy toy;
    toy.restock();
    EXPECT_EQ(toy.kind(), first % 20) << "seed " << seed;
    // Replays rely on a restock using up one number and no more.
    EXPECT_EQ(std::rand(), second) << "seed " << seed;
  }
}

// A price of 0 means that gender refuses the kind, as with kinds 1 and 7 here.
TEST(ToyTest, PricesFollowTheKind) {
  struct Case {
    int kind, boys, girls;
  } cases[] = {
      {0, 20, 10},    {1, 10, 0},  {6, 80, 120}, {7, 0, 20},   {10, 70, 30},
      {11, 150, 100}, {14, 0, 20}, {17, 10, 0},  {18, 40, 30}, {19, 20, 20},
  };
  for (const Case& c : cases) {
    Toy toy = toyOfKind(c.kind);
    ASSERT_EQ(toy.kind(), c.kind);
    EXPECT_EQ(toy.boysPrice(), c.boys) << "kind " << c.kind;
    EXPECT_EQ(toy.girlsPrice(), c.girls) << "kind " << c.kind;
  }
}

// The bool passed to toyPrice selects girls when true. The loop ties the free price list to a
// toy's own prices for every kind, and the lines after it pin the highest prices and two refusals.
TEST(ToyTest, ThePriceListGivesEachKindsPricesByGender) {
  for (int kind = 0; kind < Toy::kKinds; ++kind) {
    Toy toy = toyOfKind(kind);
    ASSERT_EQ(toy.kind(), kind);
    EXPECT_EQ(toyPrice(kind, false), toy.boysPrice()) << "kind " << kind;
    EXPECT_EQ(toyPrice(kind, true), toy.girlsPrice()) << "kind " << kind;
  }
  EXPECT_EQ(toyPrice(11, false), 150);
  EXPECT_EQ(toyPrice(6, true), 120);
  EXPECT_EQ(toyPrice(7, false), 0);
  EXPECT_EQ(toyPrice(17, true), 0);
}

// 2000 restocks from seed 3 should reach all 20 kinds. Boys must refuse only 7 and 14, and girls
// only 1 and 17, which makes four refused kinds in all.
TEST(ToyTest, EveryKindComesUpAndOnlyFourAreRefusedByAGender) {
  std::srand(3);
  std::set<int> kinds, boysRefuse, girlsRefuse;
  Toy toy;
  for (int i = 0; i < 2000; ++i) {
    toy.restock();
    ASSERT_GE(toy.kind(), 0);
    ASSERT_LT(toy.kind(), 20);
    kinds.insert(toy.kind());
    if (toy.boysPrice() == 0) boysRefuse.insert(toy.kind());
    if (toy.girlsPrice() == 0) girlsRefuse.insert(toy.kind());
  }
  EXPECT_EQ(kinds.size(), 20u);
  EXPECT_EQ(boysRefuse, (std::set<int>{7, 14}));
  EXPECT_EQ(girlsRefuse, (std::set<int>{1, 17}));
}

// x 321 lies past the edge where advance would drop the toy. Restock still keeps the position and
// resets only the in-play and held flags.
TEST(ToyTest, RestockPutsAHeldOrFallenToyBackInPlayWhereItIs) {
  std::srand(5);
  Toy toy;
  toy.restock();
  toy.setPosition(321, 150);
  toy.setOnBelt(false);
  toy.setHeld(true);
  toy.restock();
  EXPECT_TRUE(toy.onBelt());
  EXPECT_FALSE(toy.held());
  EXPECT_EQ(toy.x(), 321);
  EXPECT_EQ(toy.y(), 150);
}

// An unheld toy moves one pixel right per advance, and it leaves the belt once x reaches 320: 318
// goes to 319 and stays on, while 319 goes to 320 and drops off. A held toy keeps its x.
TEST(ToyTest, AdvanceRidesOnePixelAndLeavesAtTheRightEdge) {
  struct Case {
    int x;
    bool held;
    int wantX;
    bool wantOnBelt;
  } cases[] = {
      {-32, false, -31, true},  {0, false, 1, true},    {318, false, 319, true},
      {319, false, 320, false}, {319, true, 319, true}, {100, true, 100, true},
  };
  for (const Case& c : cases) {
    // Reseeding before each case makes restock choose the same kind every time.
    std::srand(1);
    Toy toy;
    toy.restock();
    toy.setPosition(c.x, 192);
    toy.setHeld(c.held);
    toy.advance();
    EXPECT_EQ(toy.x(), c.wantX) << "from x " << c.x << (c.held ? " held" : "");
    EXPECT_EQ(toy.y(), 192);
    EXPECT_EQ(toy.onBelt(), c.wantOnBelt) << "from x " << c.x << (c.held ? " held" : "");
  }
}

// A free toy would have passed 320 within these 100 advances, so a held one must still be at 300
// and in play.
TEST(ToyTest, AHeldToyStaysPutAndInPlay) {
  std::srand(1);
  Toy toy;
  toy.restock();
  toy.setPosition(300, 128);
  toy.setHeld(true);
  for (int i = 0; i < 100; ++i) toy.advance();
  EXPECT_EQ(toy.x(), 300);
  EXPECT_TRUE(toy.onBelt());
}

class ToyDrawTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The sprites are loaded by relative path from the baked data folder. TearDown releases them
    // in reverse order of SetUp.
    cwd_ = std::make_unique<ScopedWorkingDir>(bakedDataDir());
    bank_ = std::make_unique<SpriteBank>();
    bank_->loadToys();
    buffer_ = create_bitmap(320, 240);
    // Black (0) stands for untouched pixels in both drawnAt and bufferBlack.
    clear_to_color(buffer_, 0);
  }
  void TearDown() override {
    destroy_bitmap(buffer_);
    bank_.reset();
    cwd_.reset();
    HeadlessTest::TearDown();
  }

  // Whether `image` appears with its top-left corner at (x, y), its masked
  // pixels leaving the black buffer showing through.
  bool drawnAt(BITMAP* image, int x, int y) const {
    // Masked pixels must leave the buffer black, and opaque pixels must match the image. Requiring
    // at least one opaque pixel stops an all-mask image from matching an empty buffer.
    int opaque = 0;
    for (int v = 0; v < image->h; ++v)
      for (int u = 0; u < image->w; ++u) {
        int p = getpixel(image, u, v);
        bool masked = p == bitmap_mask_color(image);
        if (getpixel(buffer_, x + u, y + v) != (masked ? 0 : p)) return false;
        opaque += !masked;
      }
    return opaque > 0;
  }
  bool bufferBlack() const {
    for (int v = 0; v < buffer_->h; ++v)
      for (int u = 0; u < buffer_->w; ++u)
        if (getpixel(buffer_, u, v) != 0) return false;
    return true;
  }

  std::unique_ptr<ScopedWorkingDir> cwd_;
  std::unique_ptr<SpriteBank> bank_;
  BITMAP* buffer_ = nullptr;
};

TEST_F(ToyDrawTest, DrawsItsKindsImageAtItsPositionWhileInPlay) {
  for (int kind : {0, 11, 19}) {
    clear_to_color(buffer_, 0);
    Toy toy = toyOfKind(kind);
    toy.setPosition(57, 101);
    toy.draw(buffer_, *bank_);
    EXPECT_TRUE(drawnAt(bank_->toyImage(kind), 57, 101)) << "kind " << kind;
  }
}

TEST_F(ToyDrawTest, AHeldToyIsDrawnWhereItIsHeld) {
  Toy toy = toyOfKind(4);
  toy.setPosition(120, 128);
  toy.setHeld(true);
  // The advance must not move the held toy from 120 before it is drawn.
  toy.advance();
  toy.draw(buffer_, *bank_);
  EXPECT_TRUE(drawnAt(bank_->toyImage(4), 120, 128));
}

TEST_F(ToyDrawTest, DrawsNothingOutOfPlay) {
  Toy fallen = toyOfKind(3);
  fallen.setPosition(100, 100);
  fallen.setOnBelt(false);
  fallen.draw(buffer_, *bank_);

  // A toy forced into play without ever being restocked has no image.
  Toy blank;
  // This toy is marked on the belt but still has kind -1.
  blank.setOnBelt(true);
  blank.draw(buffer_, *bank_);

  EXPECT_TRUE(bufferBlack());
}

}  // namespace
