/*
 * Fixtures that build the game world headless and drive a day through the game flow one frame at a
 * time. WorldFixture enters the baked data folder, seeds rand with 1 and builds the world, and
 * tears it down in reverse order. DayFixture starts a game and installs the frame timer. Its
 * runFrames applies scripted mouse input, runs the current screen, presents the frame and waits
 * for the tick. Static helpers put toys and customers straight into the belt and lanes, and derive
 * a simple player's input from the global game state.
 */
#include "tests/support/world_fixture.h"

#include <cstdlib>

#include "app/game_flow.h"
#include "app/world.h"
#include "day/belt.h"
#include "day/bonus_round.h"
#include "day/game_state.h"
#include "day/lanes.h"
#include "gfx/mouse.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "stage/clocks.h"
#include "stage/present.h"
#include "tests/support/screen_checks.h"

void WorldFixture::SetUp() {
  HeadlessTest::SetUp();
  headless::setTimeLimit(3600);
  // The working folder must be the baked data one before buildWorld loads any file.
  cwd_ = std::make_unique<ScopedWorkingDir>(bakedDataDir());
  platform::installSound();
  platform::setFullscreenMode();
  srand(1);
  buildWorld();
}

void WorldFixture::TearDown() {
  // The world is torn down while the data folder is still current; the folder and then the library
  // follow, in reverse order of SetUp.
  tearDownWorld();
  cwd_.reset();
  HeadlessTest::TearDown();
}

void DayFixture::SetUp() {
  WorldFixture::SetUp();
  startGame();
  platform::installInt(frame_timer_callback, kFramePeriod);
}

void DayFixture::mouseFrom(int frame, int x, int y, int buttons) {
  // A second call for the same frame replaces the first; runFrames sets the mouse only on frames
  // that have an entry.
  script_[frame] = {x, y, buttons};
}

void DayFixture::runFrames(int count) {
  for (int i = 0; i < count; ++i) {
    // frame_ keeps counting across runFrames calls, so script keys are absolute frame numbers.
    auto it = script_.find(frame_);
    if (it != script_.end()) {
      headless::setMouse(it->second[0], it->second[1]);
      headless::setMouseButtons(it->second[2]);
    }
    runCurrentScreen();
    presentFrame();
    waitForFrameTick();
    ++frame_;
  }
}

int DayFixture::shownPixel(int x, int y) const {
  // This reads the last presented frame, so at least one frame must have been run.
  return headless::frames().back().logicalPixel(x, y);
}

bool DayFixture::shows(const std::string& text, int x, int y, FontColour colour) const {
  return showsText(pixelsOf(headless::frames().back()), text, x, y, colour);
}

bool DayFixture::showsImageAt(BITMAP* image, int x, int y) const {
  return showsImage(pixelsOf(headless::frames().back()), image, x, y);
}

std::vector<std::string> DayFixture::soundsPlayed(int64_t fromTicks) const {
  std::vector<std::string> names;
  for (const auto& e : headless::soundEvents())
    if (e.kind == headless::SoundEvent::Play && e.ticks >= fromTicks) names.push_back(e.name);
  return names;
}

const Toy* DayFixture::lowestFallingToy(const std::function<bool(int)>& wanted) {
  const Toy* lowest = nullptr;
  // Only slots below bonus_released are looked at and empty ones are skipped. A larger y is nearer
  // the ground, and on a tie the lower slot is kept.
  for (int i = 0; i < bonus_released; ++i)
    if (bonus_toys[i] && (!wanted || wanted(i)) && (!lowest || bonus_toys[i]->y() > lowest->y()))
      lowest = bonus_toys[i].get();
  return lowest;
}

Brisel& DayFixture::brisel() { return game_state->brisel(); }

Toy* DayFixture::placeToy(int slot, int kind, int x) {
  auto toy = std::make_unique<Toy>();
  // restock is repeated until it yields `kind`, so `kind` must be one it can produce or the loop
  // never ends.
  do toy->restock();
  while (toy->kind() != kind);
  toy->setPosition(x, 192);
  belt[slot] = std::move(toy);
  return belt[slot].get();
}

Customer* DayFixture::placeCustomer(int lane, int kind, int patience) {
  auto customer = std::make_unique<Customer>();
  while (customer->kind() != kind) customer = std::make_unique<Customer>();
  customer->setLane(lane);
  customer->setPatience(patience);
  customer->setVisible(true);
  lanes[lane] = std::move(customer);
  return lanes[lane].get();
}

void DayFixture::simplePlayerInput(int frame, int& x, int& y, int& buttons) {
  const Brisel& brisel = game_state->brisel();
  x = brisel.x() + 15;  // standing still
  y = 200;
  buttons = 0;
  Toy* held = brisel.heldToy();
  if (game_mouse->swingMode()) {
    // The pointer alternates between x 300 and x 20 each frame, swinging from side to side.
    x = frame % 2 ? 300 : 20;
    y = 120;
  } else if (held && brisel.throwStep() < 0) {
    // The first customer in lane order who pays a positive price for the held toy, by the girls'
    // or boys' price, is chosen. On odd frames the button is down, so each press is a new click:
    // frame 7 gives 1, frame 8 gives 0.
    for (const auto& c : lanes) {
      if (!c) continue;
      int price = c->isGirl() ? held->girlsPrice() : held->boysPrice();
      if (price > 0) {
        x = c->x() + 16;
        y = 66;
        buttons = frame % 2;
        break;
      }
    }
  } else if (!held) {
    int best = -1;
    // This picks the belt toy nearest Brisel in x among those with x strictly between 0 and 280,
    // keeping the lower slot on a tie. With Brisel at 100 and toys at 90 and 130, the one at 90
    // wins.
    for (int i = 0; i < kBeltSlots; ++i)
      if (belt[i] && belt[i]->x() > 0 && belt[i]->x() < 280 &&
          (best < 0 ||
           std::abs(belt[i]->x() - brisel.x()) < std::abs(belt[best]->x() - brisel.x())))
        best = i;
    if (best >= 0) {
      // The pointer goes 20 to the right of the chosen toy with the button held; y stays at 200.
      x = belt[best]->x() + 20;
      buttons = 1;
    }
  }
}
