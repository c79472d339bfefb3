/*
 * Builds the whole Game on the headless platform inside the baked data folder, with accessors,
 * placement helpers and a scripted frame loop on top. DayFixture starts a game and its frame
 * clock; each runFrames step sets the scripted pointer and runs one main-loop pass, and runWhile
 * and runThroughOpening repeat that until the mode or the opening state changes.
 */
#include "tests/support/game_fixture.h"

#include <cstdlib>

#include "day/customer.h"
#include "day/toy.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/support/screen_checks.h"

void GameFixture::SetUp() {
  HeadlessTest::SetUp();
  headless::setTimeLimit(3600);
  cwd_ = std::make_unique<ScopedWorkingDir>(bakedDataDir());
  platform::installSound();
  platform::showDisplay(platform::DisplayMode::FullScreen, 0);
  // Seeded right before the Game is built, so its first random draws repeat in every run.
  srand(1);
  game_ = std::make_unique<Game>();
}

void GameFixture::TearDown() {
  // The game is destroyed before the working directory is restored.
  game_.reset();
  cwd_.reset();
  HeadlessTest::TearDown();
}

Brisel& GameFixture::brisel() { return record().brisel(); }

bool GameFixture::showsTextIn(BITMAP* picture, const std::string& text, int x, int y,
                              FontColour colour) {
  return showsText(world().font, pixelsOf(picture), text, x, y, colour);
}

Toy* GameFixture::placeToy(int slot, int kind, int x) {
  auto toy = std::make_unique<Toy>();
  do toy->restock();
  while (toy->kind() != kind);
  toy->setPosition(x, 192);
  belt()[slot] = std::move(toy);
  return belt()[slot].get();
}

Customer* GameFixture::placeCustomer(int lane, int kind, int patience) {
  auto customer = std::make_unique<Customer>();
  while (customer->kind() != kind) customer = std::make_unique<Customer>();
  customer->setLane(lane);
  customer->setPatience(patience);
  customer->setVisible(true);
  lanes()[lane] = std::move(customer);
  return lanes()[lane].get();
}

void DayFixture::SetUp() {
  GameFixture::SetUp();
  flow().startGame();
  world().frameClock.start();
}

void DayFixture::mouseFrom(int frame, int x, int y, int buttons) {
  script_[frame] = {x, y, buttons};
}

void DayFixture::runFrames(int count) {
  for (int i = 0; i < count; ++i) {
    auto it = script_.find(frame_);
    if (it != script_.end()) {
      headless::setMouse(it->second[0], it->second[1]);
      headless::setMouseButtons(it->second[2]);
    }
    game().runPass();
    ++frame_;
  }
}

int DayFixture::runWhile(GameFlow::Mode mode, int limit) {
  int ran = 0;
  // The mode is checked before each pass, so this returns 0 when the mode already differs, and
  // stops at `limit` even if the mode never changes.
  while (flow().mode() == mode && ran < limit) {
    runFrames(1);
    ++ran;
  }
  return ran;
}

void DayFixture::runThroughOpening() {
  using Mode = GameFlow::Mode;
  for (int i = 0; i < 1000; ++i) {
    const Mode mode = flow().mode();
    // Checked before a pass runs, so nothing runs when play has already begun; after 1000 passes
    // the test is marked failed but goes on.
    if ((mode == Mode::Day || mode == Mode::BonusRound) && !record().dayIntroPending()) return;
    runFrames(1);
  }
  ADD_FAILURE() << "no opening came to its end";
}

int DayFixture::shownPixel(int x, int y) const {
  return headless::frames().back().logicalPixel(x, y);
}

bool DayFixture::shows(const std::string& text, int x, int y, FontColour colour) {
  return showsText(world().font, pixelsOf(headless::frames().back()), text, x, y, colour);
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
