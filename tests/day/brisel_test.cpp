// Brisel's control: picking a toy, picking a customer, the swing, the flight
// and the sale, and the lose sequence, one control step at a time.
#include <cstdlib>

#include "audio/sound_bank.h"
#include "day/belt.h"
#include "day/game_state.h"
#include "day/lanes.h"
#include "gfx/mouse.h"
#include "gfx/sprite_bank.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/support/game_fixture.h"

namespace {

class BriselTest : public DayFixture {
 protected:
  void SetUp() override {
    DayFixture::SetUp();
    for (int i = 0; i < Belt::kSlots; ++i) belt()[i].reset();
    brisel().setPosition(120, 160);
  }
  // One control step on the pointer as it is now, without counting towards
  // a swing sample (the tests take their samples themselves).
  void step() {
    world().mouse.pollPointer();
    brisel().updateDay(record(), belt(), lanes(), world().mouse, world().sounds);
  }
  void pointer(int x, int y, int buttons) {
    headless::setMouse(x, y);
    headless::setMouseButtons(buttons);
  }
  // A swing to the right edge between two samples.
  void swing() {
    headless::setMouse(300, 120);
    world().mouse.poll();
    world().mouse.poll();
  }
  // Picks the toy at (130, 192) and the customer in `lane`, then swings.
  void throwTo(int lane) {
    pointer(140, 200, 1);
    step();
    pointer(Customer::kLaneX[lane] + 4, 60, 1);
    step();
    swing();
    step();
  }
};

TEST_F(BriselTest, AWholeSaleFromPickToLanding) {
  Toy* toy = placeToy(0, 11, 130);  // the handheld game: $150 from a boy
  Customer* boy = placeCustomer(1, 0);
  record().setDayIntroPending(false);

  pointer(140, 200, 1);
  step();
  ASSERT_EQ(brisel().heldToy(), toy);
  EXPECT_EQ(belt()[0], nullptr) << "the slot is left for the belt to refill";
  EXPECT_TRUE(toy->held());
  EXPECT_EQ(toy->x(), 120);
  EXPECT_EQ(toy->y(), 128);

  pointer(140, 60, 1);
  step();
  EXPECT_TRUE(world().mouse.swingMode());
  EXPECT_EQ(platform::mouseX(), 160) << "the pointer jumps to the centre";
  EXPECT_EQ(brisel().targetLane(), 1);

  pointer(200, 120, 0);
  world().mouse.poll();
  world().mouse.poll();
  step();
  EXPECT_EQ(brisel().throwStep(), -1) << "a small move is no swing";
  swing();
  step();
  EXPECT_EQ(brisel().throwStep(), 0);

  step();
  EXPECT_EQ(toy->x(), 120) << "a twentieth of the way: 120.8";
  EXPECT_EQ(toy->y(), 124) << "128 - 3.9";
  for (int i = 0; i < 18; ++i) step();
  EXPECT_EQ(toy->x(), 135) << "nineteen twentieths: 135.2";
  EXPECT_EQ(toy->y(), 53) << "nineteen twentieths: 53.9";
  EXPECT_EQ(record().earnings(), 0);
  step();  // the twentieth step reaches the customer and lands
  EXPECT_EQ(record().earnings(), 150);
  EXPECT_EQ(record().daySales(), 1);
  EXPECT_EQ(lanes()[1], nullptr);
  EXPECT_EQ(brisel().heldToy(), nullptr);
  EXPECT_FALSE(world().mouse.swingMode());
  EXPECT_EQ(record().misses(), 0);
  (void)boy;
  EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"sound/toy.wav", "sound/customer.wav",
                                                      "sound/thrown.wav", "sound/score.wav"}));
}

TEST_F(BriselTest, WhatEachCustomerPays) {
  struct Case {
    int toyKind, customerKind, earned, sales, misses;
    const char* sound;
  } cases[] = {
      {11, 0, 150, 1, 0, "sound/score.wav"},  // a boy pays the boys' price
      {11, 2, 100, 1, 0, "sound/score.wav"},  // a girl the girls' price
      {11, 6, 300, 1, 0, "sound/score.wav"},  // the kid the boys' price twice
      {7, 3, 0, 0, 1, "sound/miss.wav"},      // a doll is no toy for a boy
      {17, 5, 0, 0, 1, "sound/miss.wav"},     // nor a superhero for this girl
      {14, 6, 0, 0, 1, "sound/miss.wav"},
  };
  bool first = true;
  for (const Case& c : cases) {
    if (!first) {  // a fresh shop for each case
      TearDown();
      SetUp();
    }
    first = false;
    placeToy(0, c.toyKind, 130);
    placeCustomer(2, c.customerKind);
    record().setDayIntroPending(false);
    throwTo(2);
    for (int i = 0; i < 20; ++i) step();
    EXPECT_EQ(record().earnings(), c.earned) << c.toyKind << " to " << c.customerKind;
    EXPECT_EQ(record().daySales(), c.sales);
    EXPECT_EQ(record().misses(), c.misses);
    EXPECT_EQ(lanes()[2], nullptr) << "served or not, the customer goes";
    EXPECT_EQ(soundsPlayed().back(), c.sound);
  }
}

TEST_F(BriselTest, PickingNeedsTheToyUnderThePointerAndWithinReach) {
  struct Case {
    int toyX, pointerX;
    bool picked;
  } cases[] = {
      // The pointer at 160 walks her right to x 122; at 100 left to 118.
      {153, 160, true},   // 31 pixels to her right
      {154, 160, false},  // 32: she must walk on first
      {87, 100, true},    // 31 to her left
      {86, 100, false},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < Belt::kSlots; ++i) belt()[i].reset();
    brisel().discardHeldToy();
    brisel().setPosition(120, 160);
    placeToy(3, 5, c.toyX);
    pointer(c.pointerX, 200, 1);
    step();
    EXPECT_EQ(brisel().heldToy() != nullptr, c.picked) << "toy at " << c.toyX;
  }
}

TEST_F(BriselTest, TheLowerSlotWinsAnOverlapAndTheButtonIsALevel) {
  Toy* first = placeToy(2, 3, 120);
  placeToy(5, 4, 130);
  pointer(135, 200, 0);
  step();
  EXPECT_EQ(brisel().heldToy(), nullptr) << "no button, no pick";
  pointer(135, 200, 1);
  step();
  EXPECT_EQ(brisel().heldToy(), first);
  EXPECT_NE(belt()[5], nullptr);
}

TEST_F(BriselTest, ACustomerOutOfPatienceWaitsForTheToyInFlight) {
  placeToy(0, 3, 130);
  Customer* target = placeCustomer(0, 0, 1);
  Customer* other = placeCustomer(3, 1, 1);
  throwTo(0);
  ASSERT_EQ(brisel().throwStep(), 0);
  for (int i = 0; i < 5; ++i) {
    step();
    lanes().update(record(), world().mouse, world().sounds);
  }
  // Raised to 2 before each update takes one: the target never runs out.
  EXPECT_EQ(target->patience(), 1);
  EXPECT_EQ(other->patience(), 0);
  EXPECT_NE(lanes()[3], nullptr) << "nobody leaves while a toy is in the air";
  for (int i = 0; i < 15; ++i) {
    step();
    lanes().update(record(), world().mouse, world().sounds);
  }
  EXPECT_EQ(lanes()[0], nullptr);
  EXPECT_EQ(lanes()[3], nullptr) << "left in the frame the toy landed";
  EXPECT_EQ(record().misses(), 1);
  EXPECT_EQ(record().earnings(), 20);
}

TEST_F(BriselTest, AnExtraLifeAtExactlyTheThreshold) {
  record().setEarnings(7000 - 150);
  placeToy(0, 11, 130);
  placeCustomer(1, 4);
  throwTo(1);
  for (int i = 0; i < 20; ++i) step();
  EXPECT_EQ(record().earnings(), 7000);
  EXPECT_EQ(record().lives(), 4);
  EXPECT_EQ(record().nextLifeAt(), 16000);
  auto played = soundsPlayed();
  ASSERT_GE(played.size(), 2u);
  EXPECT_EQ(played[played.size() - 2], "sound/extralife.wav");
  EXPECT_EQ(played.back(), "sound/score.wav");
}

TEST_F(BriselTest, TheLoseSequenceLasts150FramesAndCriesAt40) {
  record().setMisses(2);
  brisel().startLoseSequence();
  record().setDayIntroPending(false);
  int64_t start = headless::nowTicks();
  int cryAt = -1;
  for (int frame = 1; frame <= 150; ++frame) {
    size_t before = headless::soundEvents().size();
    EXPECT_FALSE(record().dayIntroPending()) << frame;
    step();
    if (headless::soundEvents().size() > before && cryAt < 0) cryAt = frame;
  }
  EXPECT_EQ(cryAt, 40);
  EXPECT_EQ(soundsPlayed(start), std::vector<std::string>{"sound/cry.wav"});
  EXPECT_TRUE(record().dayIntroPending());
  EXPECT_EQ(record().lives(), 2);
  EXPECT_EQ(record().misses(), 0);
  EXPECT_EQ(brisel().loseTimer(), -1);
}

TEST_F(BriselTest, ADayEndingMidFlightLeavesNothingBehindToRead) {
  placeToy(0, 3, 130);
  placeCustomer(1, 0);
  throwTo(1);
  step();
  ASSERT_GT(brisel().throwStep(), 0);
  // What the set-up of the next day does: the customers and the toy go.
  lanes().clear();
  brisel().discardHeldToy();
  world().mouse.setSwingMode(false);
  int step_before = brisel().throwStep();
  for (int i = 0; i < 30; ++i) step();
  EXPECT_EQ(brisel().throwStep(), step_before) << "nothing moves until the next opening";
  EXPECT_EQ(record().earnings(), 0);
  BITMAP* target = create_bitmap(320, 240);
  brisel().drawDay(target, world().sprites);
  destroy_bitmap(target);
  // The next opening cancels the throw and play goes on.
  record().setDayIntroPending(true);
  runThroughOpening();
  EXPECT_EQ(brisel().throwStep(), -1);
}

TEST_F(BriselTest, WalkingFollowsThePointer) {
  struct Case {
    int pointerX, dir, dx;
  } cases[] = {{184, 2, 4},   {183, 1, 2},  {141, 1, 2},  {140, 0, 0}, {130, 0, 0},
               {129, -1, -2}, {88, -1, -2}, {87, -2, -4}, {0, -2, -4}};
  for (const Case& c : cases) {
    brisel().setPosition(120, 160);
    pointer(c.pointerX, 200, 0);
    step();
    EXPECT_EQ(brisel().walkDir(), c.dir) << c.pointerX;
    EXPECT_EQ(brisel().x(), 120 + c.dx) << c.pointerX;
  }
}

}  // namespace
