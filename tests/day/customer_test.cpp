// Customers: patience by day, arrivals into free lanes, the annoying kid,
// leaving angry, and how each is drawn.
#include <cstdlib>

#include "audio/sound_bank.h"
#include "day/game_state.h"
#include "day/lanes.h"
#include "gfx/mouse.h"
#include "gfx/sprite_bank.h"
#include "platform/headless.h"
#include "tests/support/game_fixture.h"

namespace {

// Adds three helpers to the day fixture: placing a customer with a chosen patience, searching for
// a seed whose first arrival draw picks a given lane, and counting filled lanes.
class CustomerTest : public DayFixture {
 protected:
  Customer* place(int lane, int kind, int patience) { return placeCustomer(lane, kind, patience); }
  // A seed whose first arrival draw brings a customer into `lane` on day 1.
  static unsigned seedArrivingIn(int lane) {
    // Tries seeds from 1 upward with no upper bound. A seed is accepted when its first draw is
    // rand() % 100 == 1 (day 1's one-in-100 chance) and its second is rand() % 4 == lane, which
    // assumes Lanes::arrival makes those two draws first and in that order.
    for (unsigned seed = 1;; ++seed) {
      srand(seed);
      if (rand() % 100 == 1 && rand() % 4 == lane) return seed;
    }
  }
  int occupied() {
    int n = 0;
    // Counts the lanes whose customer pointer is not null.
    for (int lane = 0; lane < Lanes::kCount; ++lane) n += lanes().customer(lane) != nullptr;
    return n;
  }
};

TEST(CustomerPatience, ShortensWithTheDays) {
  struct Case {
    int day, patience;
  } cases[] = {{1, 900}, {2, 860}, {13, 420}, {14, 380}, {17, 260}, {18, 220}, {100, 220}};
  for (const Case& c : cases) EXPECT_EQ(patienceForDay(c.day), c.patience) << c.day;
}

TEST_F(CustomerTest, KindsAndGenders) {
  // With a fixed seed and 700 customers, each of the seven kinds averages 100, so more than 50 of
  // each is expected.
  srand(3);
  int seen[7] = {};
  for (int i = 0; i < 700; ++i) {
    Customer c;
    ++seen[c.kind()];
    // Only kinds 2 and 5 are girls, and a newly made customer is not visible until it is placed in
    // a lane.
    EXPECT_EQ(c.isGirl(), c.kind() == 2 || c.kind() == 5);
    EXPECT_FALSE(c.visible());
  }
  for (int k = 0; k < 7; ++k) EXPECT_GT(seen[k], 50) << k;
}

TEST_F(CustomerTest, ArrivesOnlyIntoTheDrawnLaneIfItIsFree) {
  // On day 1 with arrivals allowed, this seed brings a visible customer into lane 2 with day 1's
  // patience of 900.
  srand(seedArrivingIn(2));
  lanes().arrival(1, true);
  ASSERT_NE(lanes()[2], nullptr);
  EXPECT_EQ(lanes()[2]->lane(), 2);
  EXPECT_EQ(lanes()[2]->patience(), 900);
  EXPECT_TRUE(lanes()[2]->visible());
  EXPECT_EQ(occupied(), 1);

  lanes().clear();
  Customer* there = place(2, 0, 500);
  // The same draws now pick the occupied lane 2, and the arrival is not moved to another free
  // lane.
  srand(seedArrivingIn(2));
  lanes().arrival(1, true);
  EXPECT_EQ(lanes()[2].get(), there) << "a draw of an occupied lane brings nobody";
  EXPECT_EQ(occupied(), 1) << "not even into a free lane";

  lanes().clear();
  srand(seedArrivingIn(2));
  // With the second argument false, the same seed brings nobody.
  lanes().arrival(1, false);
  EXPECT_EQ(occupied(), 0) << "nobody comes while customers are held back";
}

TEST_F(CustomerTest, ArrivalsComeAtTheDaysRate) {
  struct Case {
    int day, divisor;
  } cases[] = {{1, 100}, {7, 100}, {8, 75}, {14, 75}, {15, 50}};
  for (const Case& c : cases) {
    srand(11);
    int arrivals = 0;
    for (int frame = 0; frame < 60000; ++frame) {
      // Clearing before each draw keeps every lane free, so only the chance draw decides whether a
      // customer arrives.
      lanes().clear();
      lanes().arrival(c.day, true);
      arrivals += occupied();
    }
    // Every drawn lane is free here, so each one-in-divisor draw brings one;
    // only a kid already standing could stop it, and lanes are cleared.
    EXPECT_NEAR(arrivals, 60000 / c.divisor, 60000 / c.divisor / 5) << c.day;
  }
}

TEST_F(CustomerTest, TheAnnoyingKidUpsetsEveryoneAndKeepsOthersAway) {
  place(0, 1, 100);
  place(3, 2, 900);
  // Find a seed that brings the kid into lane 1.
  unsigned seed = 1;
  // A third draw, rand() % 7, is taken here as the new customer's kind, after the chance draw and
  // the lane draw.
  for (;; ++seed) {
    srand(seed);
    if (rand() % 100 == 1 && rand() % 4 == 1 && rand() % 7 == Customer::kAnnoyingKid) break;
  }
  srand(seed);
  lanes().arrival(1, true);
  ASSERT_NE(lanes()[1], nullptr);
  ASSERT_TRUE(lanes()[1]->isAnnoyingKid());
  // The kid's arrival sets every other customer's patience to 300, raising the one at 100 and
  // lowering the one at 900.
  EXPECT_EQ(lanes()[0]->patience(), 300) << "a nearly lost customer gets longer";
  EXPECT_EQ(lanes()[3]->patience(), 300) << "a fresh one gets shorter";

  lanes()[3].reset();
  // Lane 3 is free and the seed draws lane 3, yet the kid in lane 1 keeps the arrival out.
  srand(seedArrivingIn(3));
  lanes().arrival(1, true);
  EXPECT_EQ(lanes()[3], nullptr) << "nobody arrives while the kid is there";
}

TEST_F(CustomerTest, LeavingAngryCostsAMissAndTheToyInHand) {
  place(1, 4, 1);
  Customer* kid = place(2, Customer::kAnnoyingKid, 19);
  record().brisel().setHeldToy(std::make_unique<Toy>());
  // Swing mode and a held toy are set first, so the test can see the angry customer cancel both.
  world().mouse.setSwingMode(true);
  lanes().update(record(), world().mouse, world().sounds);
  EXPECT_EQ(lanes()[1], nullptr);
  EXPECT_EQ(record().misses(), 1);
  EXPECT_EQ(record().brisel().heldToy(), nullptr);
  EXPECT_FALSE(world().mouse.swingMode());
  EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sound/miss.wav"});
  EXPECT_EQ(lanes()[2].get(), kid) << "the kid never leaves by itself";
  EXPECT_EQ(kid->patience(), 0) << "its counter only cycles its animation";
}

TEST_F(CustomerTest, RedInTheLast400FramesAndTheKidsTwoFrames) {
  BITMAP* target = create_bitmap(320, 240);
  // Draws the customer alone, then compares the whole target with each customer image drawn at the
  // customer's x and kTop. It returns the first image that matches every pixel, or -1 if none
  // does.
  auto drawnImage = [&](const Customer& c) {
    clear_bitmap(target);
    c.draw(target, world().sprites);
    for (int image = 0; image < SpriteBank::kCustomerImages; ++image) {
      BITMAP* expected = create_bitmap(320, 240);
      clear_bitmap(expected);
      draw_sprite(expected, world().sprites.customerImage(image), c.x(), Customer::kTop);
      bool same = true;
      for (int y = 0; y < 240 && same; ++y)
        for (int x = 0; x < 320 && same; ++x)
          same = getpixel(expected, x, y) == getpixel(target, x, y);
      destroy_bitmap(expected);
      if (same) return image;
    }
    return -1;
  };
  Customer* glasses = place(1, 1, 400);
  EXPECT_EQ(drawnImage(*glasses), 1);
  glasses->setPatience(399);
  // Kind 1 shows image 1 at patience 400 and image 8 at 399, which is seven images further on.
  EXPECT_EQ(drawnImage(*glasses), 8);
  Customer* kid = place(3, Customer::kAnnoyingKid, 9);
  // The kid at patience 9 shows image 6, and after one update it shows image 13.
  EXPECT_EQ(drawnImage(*kid), 6);
  kid->update();
  EXPECT_EQ(drawnImage(*kid), 13);
  kid->setVisible(false);
  clear_bitmap(target);
  kid->draw(target, world().sprites);
  EXPECT_EQ(getpixel(target, 250, 60), 0) << "an invisible customer is not drawn";
  destroy_bitmap(target);
}

}  // namespace
