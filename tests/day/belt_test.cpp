// The conveyor belt: the ring of nine slots, reuse at the right edge, gaps
// refilled one spacing behind the toy ahead, double speed from day 10, and
// the animated belt tiles.
#include "day/belt.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "gfx/sprite_bank.h"
#include "tests/support/test_support.h"

namespace {

// The next `n` kinds restock() will draw after srand(seed), skipping `skip`.
std::vector<int> kindsAfter(unsigned seed, int skip, int n) {
  std::srand(seed);
  for (int i = 0; i < skip; ++i) std::rand();
  std::vector<int> kinds;
  for (int i = 0; i < n; ++i) kinds.push_back(std::rand() % 20);
  return kinds;
}

// A lone toy of a fresh random kind in `slot` at x, as a fixture.
void placeToy(Belt& belt, int slot, int x) {
  belt[slot] = std::make_unique<Toy>();
  belt[slot]->restock();
  belt[slot]->setPosition(x, 192);
}

class BeltTest : public ::testing::Test {
 protected:
  Belt belt;
};

TEST_F(BeltTest, FillPlacesNineRandomToysFortyApart) {
  std::vector<int> kinds = kindsAfter(11, 0, 9);
  std::srand(11);
  belt.fill();
  for (int i = 0; i < Belt::kSlots; ++i) {
    ASSERT_TRUE(belt[i]) << "slot " << i;
    EXPECT_EQ(belt[i]->x(), 40 * i);
    EXPECT_EQ(belt[i]->y(), 192);
    EXPECT_EQ(belt[i]->kind(), kinds[i]) << "slot " << i;
    EXPECT_TRUE(belt[i]->onBelt());
    EXPECT_FALSE(belt[i]->held());
  }
}

TEST_F(BeltTest, FirstStepBringsSlotEightRoundFromOffScreen) {
  std::vector<int> kinds = kindsAfter(11, 0, 10);
  std::srand(11);
  belt.fill();
  belt.step(1);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(belt[i]->x(), 40 * i + 1) << "slot " << i;
    EXPECT_EQ(belt[i]->kind(), kinds[i]) << "slot " << i;
  }
  EXPECT_EQ(belt[8]->x(), -32);
  EXPECT_EQ(belt[8]->kind(), kinds[9]);
  EXPECT_TRUE(belt[8]->onBelt());
  // So the first lap is not evenly spaced: slot 8 is 33 behind slot 0.
  EXPECT_EQ(belt[0]->x() - belt[8]->x(), 33);
}

TEST_F(BeltTest, ToyRidingOffTheRightEdgeComesBackAsANewToyInTheSameStep) {
  struct Case {
    int day, x;
    bool reused;
    int wantX;
  } cases[] = {
      {1, 318, false, 319},  {1, 319, true, -32},  {9, 319, true, -32},
      {10, 317, false, 319}, {10, 318, true, -32}, {10, 319, true, -32},
  };
  for (const Case& c : cases) {
    belt.clear();
    const unsigned seed = 2;
    std::vector<int> kinds = kindsAfter(seed, 0, 2);
    ASSERT_NE(kinds[0], kinds[1]) << "pick a seed that gives two different kinds";
    std::srand(seed);
    placeToy(belt, 3, c.x);
    Toy* toy = belt[3].get();
    belt.step(c.day);
    ASSERT_EQ(belt[3].get(), toy) << "the slot keeps its toy object";
    EXPECT_EQ(toy->x(), c.wantX) << "day " << c.day << " from x " << c.x;
    EXPECT_EQ(toy->y(), 192);
    EXPECT_TRUE(toy->onBelt());
    EXPECT_EQ(toy->kind(), c.reused ? kinds[1] : kinds[0]) << "day " << c.day << " x " << c.x;
  }
}

TEST_F(BeltTest, TheBeltRunsTwiceAsFastFromDayTen) {
  struct Case {
    int day, perStep;
  } cases[] = {{1, 1}, {9, 1}, {10, 2}, {25, 2}};
  for (const Case& c : cases) {
    belt.clear();
    std::srand(4);
    belt.fill();
    belt[8]->setPosition(-32, 192);  // keep every toy on screen for the check
    for (int step = 0; step < 5; ++step) belt.step(c.day);
    for (int i = 0; i < Belt::kSlots; ++i)
      EXPECT_EQ(belt[i]->x(), (i == 8 ? -32 : 40 * i) + 5 * c.perStep)
          << "day " << c.day << " slot " << i;
  }
}

// Runs belt steps until `slot` holds a toy again; returns how many it took,
// or -1. The slot must stay empty until then.
int stepsUntilRefilled(Belt& belt, int slot, int day, int limit = 1000) {
  for (int step = 1; step <= limit; ++step) {
    belt.step(day);
    if (belt[slot]) return step;
  }
  return -1;
}

TEST_F(BeltTest, APickedToysGapClosesFortyPixelsBehindTheToyAhead) {
  // Every slot, including slot 8 which rides behind slot 0, on the slow days;
  // the gaps are made at several points of the belt's lap.
  for (int day : {1, 9}) {
    for (int warmUp : {1, 17, 200}) {
      for (int slot = 0; slot < Belt::kSlots; ++slot) {
        belt.clear();
        std::srand(9);
        belt.fill();
        for (int i = 0; i < warmUp; ++i) belt.step(day);

        // Brisel takes the toy out of its slot and keeps it.
        std::unique_ptr<Toy> picked(belt[slot].release());
        picked->setHeld(true);
        const int pickedX = picked->x();

        const int steps = stepsUntilRefilled(belt, slot, day);
        ASSERT_GT(steps, 0) << "day " << day << " slot " << slot;
        const Toy& ahead = *belt[(slot + 1) % Belt::kSlots];
        EXPECT_EQ(belt[slot]->x(), -32) << "the new toy does not move in its first step";
        EXPECT_EQ(ahead.x() - belt[slot]->x(), 40)
            << "day " << day << " warm-up " << warmUp << " slot " << slot;
        EXPECT_TRUE(belt[slot]->onBelt());
        EXPECT_FALSE(belt[slot]->held());
        EXPECT_EQ(picked->x(), pickedX) << "the picked toy no longer rides the belt";

        // And it keeps its place from then on.
        for (int i = 0; i < 100; ++i) belt.step(day);
        EXPECT_EQ(ahead.x() - belt[slot]->x(), 40);
      }
    }
  }
}

TEST_F(BeltTest, SlotEightRefillsWhenSlotZeroHasMovedOnToEight) {
  // Slot 0 moves before slot 8 looks at it, so its x after the move counts.
  struct Case {
    int day, slot0X, wantSteps;
  } cases[] = {{1, 0, 8}, {1, 7, 1}, {1, 8, 352}, {10, 0, 4}, {10, 6, 1}, {10, 1, 180}};
  for (const Case& c : cases) {
    belt.clear();
    std::srand(6);
    placeToy(belt, 0, c.slot0X);
    const int steps = stepsUntilRefilled(belt, 8, c.day);
    EXPECT_EQ(steps, c.wantSteps) << "day " << c.day << " slot 0 at " << c.slot0X;
    ASSERT_TRUE(belt[8]);
    EXPECT_EQ(belt[0]->x(), 8);
    EXPECT_EQ(belt[8]->x(), -32);
  }
}

TEST_F(BeltTest, OnDayTenAGapBehindAToyAtOddXWaitsUntilThatToyHasGoneRound) {
  // Only slot 5 holds a toy; slot 4, right behind it, is the gap. At two
  // pixels a step a toy at odd x never shows x 6, so the gap only closes
  // after the toy has ridden off, come back at -32 and reached 6.
  struct Case {
    int day, aheadX, wantSteps;
  } cases[] = {
      {9, 1, 7},     // 1, 2, ... 7: refilled in the step that starts at 7
      {9, 2, 6},     // even or odd makes no odds at one pixel a step
      {10, 2, 3},    // 2, 4, 6
      {10, 0, 4},    // 0, 2, 4, 6
      {10, 1, 180},  // 1 .. 319, 321 -> -32 after 160 steps, then 20 more
      {10, 7, 177},
  };
  for (const Case& c : cases) {
    belt.clear();
    std::srand(8);
    placeToy(belt, 5, c.aheadX);
    bool wentRound = false;
    int steps = -1;
    for (int step = 1; step <= 1000 && steps < 0; ++step) {
      belt.step(c.day);
      wentRound = wentRound || belt[5]->x() < c.aheadX;
      if (belt[4]) steps = step;
    }
    EXPECT_EQ(steps, c.wantSteps) << "day " << c.day << " toy ahead at " << c.aheadX;
    EXPECT_EQ(wentRound, c.day >= 10 && c.aheadX % 2 != 0) << "day " << c.day;
    ASSERT_TRUE(belt[4]);
    EXPECT_EQ(belt[5]->x() - belt[4]->x(), 40);
  }
}

TEST_F(BeltTest, RefillsAndReusesEachDrawOneRandInSlotOrder) {
  // Slot 1 is a gap whose toy ahead (slot 2) is at the trigger, slots 4 and
  // 8 are about to ride off: the three new kinds come from the next three
  // rand()s, in slot order.
  std::vector<int> kinds = kindsAfter(12, 3, 3);
  std::srand(12);
  placeToy(belt, 2, 7);
  placeToy(belt, 4, 319);
  placeToy(belt, 8, 319);
  belt.step(1);
  ASSERT_TRUE(belt[1]);
  EXPECT_EQ(belt[1]->kind(), kinds[0]);
  EXPECT_EQ(belt[4]->kind(), kinds[1]);
  EXPECT_EQ(belt[8]->kind(), kinds[2]);
  // The other gaps' toys ahead were nowhere near the trigger.
  for (int i : {0, 3, 5, 6, 7}) EXPECT_FALSE(belt[i]) << "slot " << i;
}

TEST_F(BeltTest, ABeltPickedCleanStartsAgain) {
  std::srand(13);
  belt.fill();
  belt.step(1);
  std::vector<std::unique_ptr<Toy>> picked;
  for (int i = 0; i < Belt::kSlots; ++i) picked.push_back(std::move(belt[i]));

  const int kind = kindsAfter(13, 10, 1)[0];
  std::srand(13);
  for (int i = 0; i < 10; ++i) std::rand();
  belt.step(1);
  ASSERT_TRUE(belt[0]);
  EXPECT_EQ(belt[0]->x(), -32);
  EXPECT_EQ(belt[0]->kind(), kind);
  for (int i = 1; i < Belt::kSlots; ++i) EXPECT_FALSE(belt[i]) << "slot " << i;

  // The others follow one spacing apart, all the way round the ring (a lap
  // of the belt is 352 pixels, from -32 to 319).
  for (int i = 0; i < 400; ++i) belt.step(1);
  ASSERT_TRUE(belt[0]);
  for (int i = 1; i < Belt::kSlots; ++i) {
    ASSERT_TRUE(belt[i]) << "slot " << i;
    const int gap = belt[(i + 1) % Belt::kSlots]->x() - belt[i]->x();
    EXPECT_EQ((gap + 352) % 352, 40) << "slot " << i;
  }
}

TEST_F(BeltTest, ClearDeletesEveryToy) {
  belt.fill();
  belt[3].reset();
  belt.clear();
  for (int i = 0; i < Belt::kSlots; ++i) EXPECT_FALSE(belt[i]);
}

class BeltDrawTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    cwd_ = std::make_unique<ScopedWorkingDir>(bakedDataDir());
    bank_ = std::make_unique<SpriteBank>();
    bank_->loadToys();
    bank_->loadBeltFrames();
    buffer_ = create_bitmap(320, 240);
    clear_to_color(buffer_, 0);
  }
  void TearDown() override {
    destroy_bitmap(buffer_);
    bank_.reset();
    cwd_.reset();
    HeadlessTest::TearDown();
  }

  // Whether `image` appears with its top-left corner at (x, y); masked
  // pixels leave the black buffer showing, and pixels off the buffer are
  // not looked at.
  bool drawnAt(BITMAP* image, int x, int y) const {
    int seen = 0;
    for (int v = 0; v < image->h; ++v)
      for (int u = 0; u < image->w; ++u) {
        if (x + u < 0 || x + u >= buffer_->w || y + v < 0 || y + v >= buffer_->h) continue;
        int p = getpixel(image, u, v);
        bool masked = p == bitmap_mask_color(image);
        if (getpixel(buffer_, x + u, y + v) != (masked ? 0 : p)) return false;
        seen += !masked;
      }
    return seen > 0;
  }
  bool blackBetween(int x1, int y1, int x2, int y2) const {
    for (int v = y1; v < y2; ++v)
      for (int u = x1; u < x2; ++u)
        if (getpixel(buffer_, u, v) != 0) return false;
    return true;
  }
  bool tilesShowPhase(int phase) const {
    for (int j = 0; j < 20; ++j)
      if (!drawnAt(bank_->beltFrame(phase), 16 * j, 218)) return false;
    return true;
  }

  Belt belt;
  std::unique_ptr<ScopedWorkingDir> cwd_;
  std::unique_ptr<SpriteBank> bank_;
  BITMAP* buffer_ = nullptr;
};

TEST_F(BeltDrawTest, AdvancesThePhaseAndDrawsTwentyTilesOfIt) {
  struct Case {
    int day, from, want;
  } cases[] = {
      {1, 0, 1},  {1, 7, 8},    {1, 14, 15}, {1, 15, 0},  {9, 15, 0},
      {10, 0, 2}, {10, 13, 15}, {10, 14, 0}, {10, 15, 0}, {30, 3, 5},
  };
  for (const Case& c : cases) {
    clear_to_color(buffer_, 0);
    belt.setFrame(c.from);
    belt.drawTiles(buffer_, *bank_, c.day);
    EXPECT_EQ(belt.frame(), c.want) << "day " << c.day << " from " << c.from;
    EXPECT_TRUE(tilesShowPhase(c.want)) << "day " << c.day << " from " << c.from;
    // The check above only means something if neighbouring phases differ.
    EXPECT_FALSE(tilesShowPhase((c.want + 1) % 16)) << "day " << c.day << " from " << c.from;
    EXPECT_TRUE(blackBetween(0, 0, 320, 218)) << "nothing above the belt";
  }
}

TEST_F(BeltDrawTest, PhaseCyclesThroughAllSixteenFramesThenEveryOtherFromDayTen) {
  std::vector<int> slow, fast;
  for (int i = 0; i < 16; ++i) {
    belt.drawTiles(buffer_, *bank_, 1);
    slow.push_back(belt.frame());
  }
  belt.setFrame(0);
  for (int i = 0; i < 8; ++i) {
    belt.drawTiles(buffer_, *bank_, 10);
    fast.push_back(belt.frame());
  }
  EXPECT_EQ(slow, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0}));
  EXPECT_EQ(fast, (std::vector<int>{2, 4, 6, 8, 10, 12, 14, 0}));
}

TEST_F(BeltDrawTest, DrawsEveryToyOnTheBeltAndSkipsTheGaps) {
  std::srand(21);
  belt.fill();
  // Slot 8 comes round to -32 and then peeps in at the left edge.
  for (int i = 0; i < 11; ++i) belt.step(1);
  std::unique_ptr<Toy> picked(belt[2].release());

  belt.drawToys(buffer_, *bank_);
  for (int i = 0; i < Belt::kSlots; ++i) {
    if (i == 2) continue;
    EXPECT_TRUE(drawnAt(bank_->toyImage(belt[i]->kind()), belt[i]->x(), 192)) << "slot " << i;
  }
  EXPECT_TRUE(blackBetween(picked->x(), 192, picked->x() + 32, 224)) << "the gap stays empty";
}

}  // namespace
