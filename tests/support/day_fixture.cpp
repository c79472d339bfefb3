/*
 * Builds a shop day from the game's global objects on the headless platform and drives it frame by
 * frame. SetUp resets the globals, loads images, sprites, font, mouse and sounds from the baked
 * data folder, seeds the random generator before filling the belt, starts a game and installs the
 * frame timer last; TearDown frees the same globals. runFrames applies the frame-keyed mouse
 * script, runs a day frame, presents it and waits for the tick, and the readers then inspect the
 * last headless frame and the sound log.
 */
#include "tests/support/day_fixture.h"

#include <cstdlib>

#include "app/images.h"
#include "app/present.h"
#include "app/shell.h"
#include "app/timers.h"
#include "audio/sound_bank.h"
#include "day/belt.h"
#include "day/game_globals.h"
#include "day/game_state.h"
#include "day/lanes.h"
#include "gfx/bitmap_font.h"
#include "gfx/mouse.h"
#include "gfx/sprite_bank.h"
#include "platform/headless.h"
#include "platform/platform.h"

// The working directory is switched before any image or sprite loads, because they are all loaded
// by relative paths such as cursor/cursor.bmp.
void DayFixture::SetUp() {
  HeadlessTest::SetUp();
  headless::setTimeLimit(3600);
  cwd_ = std::make_unique<ScopedWorkingDir>(bakedDataDir());
  platform::installSound();
  platform::setFullscreenMode();
  resetShellGlobals();
  resetGameGlobals();
  // The back buffer is the 320x240 logical picture and the stretch buffer its double, 640x480.
  back_buffer = create_bitmap(320, 240);
  stretch_buffer = create_bitmap(640, 480);
  clear_bitmap(back_buffer);
  cursor_sprite = loadImage("cursor/cursor.bmp");
  fail_sprite = loadImage("sprites/etc/fail.bmp");
  life_sprite = loadImage("sprites/etc/life.bmp");
  shop_background = loadImage("bg/toystore.bmp");
  bitmap_font = new BitmapFont();
  sprite_bank = new SpriteBank();
  sprite_bank->loadBriselFrames();
  sprite_bank->loadToys();
  sprite_bank->loadCustomers();
  sprite_bank->loadBeltFrames();
  game_mouse = new Mouse();
  game_mouse->init(320, 240);
  game_mouse->setSwingThresholdX(125);
  game_mouse->setSwingThresholdY(125);
  platform::setMouseRange(0, 0, 319, 239);
  game_mouse->setSwingMode(false);
  sound_bank = new SoundBank();
  game_state = new GameState();
  // Seeded just before fillBelt so the belt's first toys come out the same in every run.
  srand(1);
  fillBelt();
  belt_frame = 0;
  clearLanes();

  // A game begins as a click on the title begins it.
  game_state->startNewGame();
  in_game = true;
  day_intro_pending = true;
  customers_enabled = true;
  day_number = 1;
  day_timer = 6000;
  time_up = false;
  day_sales = 0;
  frame_tick = false;
  // The frame timer starts last, so no tick arrives before the day's state is set; the wait in
  // runFrames depends on these ticks.
  platform::installInt(frame_timer_callback, kFramePeriod);
}

void DayFixture::TearDown() {
  clearLanes();
  clearBelt();
  delete game_state;
  game_state = nullptr;
  delete sound_bank;
  sound_bank = nullptr;
  delete game_mouse;
  game_mouse = nullptr;
  delete sprite_bank;
  sprite_bank = nullptr;
  delete bitmap_font;
  bitmap_font = nullptr;
  // Releases each global image slot, including ones this SetUp never loaded, before the working
  // directory is restored.
  for (BITMAP** image :
       {&cursor_sprite, &fail_sprite, &life_sprite, &shop_background, &field_background, &logo,
        &title_background, &stretch_buffer, &back_buffer})
    releaseImage(*image);
  cwd_.reset();
  HeadlessTest::TearDown();
}

void DayFixture::mouseFrom(int frame, int x, int y, int buttons) {
  script_[frame] = {x, y, buttons};
}

void DayFixture::runFrames(int count) {
  for (int i = 0; i < count; ++i) {
    // The script fires only on its exact frame; on other frames the headless pointer keeps its
    // last position, which gives mouseFrom its from-this-frame-on meaning. A second mouseFrom for
    // the same frame replaces the first.
    auto it = script_.find(frame_);
    if (it != script_.end()) {
      headless::setMouse(it->second[0], it->second[1]);
      headless::setMouseButtons(it->second[2]);
    }
    dayRound_.runDayFrame();
    presentFrame();
    waitForFrameTick();
    ++frame_;
  }
}

int DayFixture::shownPixel(int x, int y) const {
  return headless::frames().back().logicalPixel(x, y);
}

bool DayFixture::shows(const std::string& text, int x, int y, FontColour colour) const {
  BITMAP* expected = create_bitmap(320, 240);
  clear_to_color(expected, bitmap_mask_color(expected));
  bitmap_font->drawText(expected, text, x, y, colour);
  bool same = true;
  // Only pixels the font inked into the mask-coloured picture are compared, over 8 rows and 8
  // columns per character clipped at x 320; "AB" at x 10 checks columns 10 to 25. The loops stop
  // at the first mismatch.
  for (int py = y; py < y + 8 && same; ++py)
    for (int px = x; px < x + 8 * int(text.size()) && px < 320 && same; ++px) {
      int want = getpixel(expected, px, py);
      if (want != bitmap_mask_color(expected)) same = shownPixel(px, py) == want;
    }
  destroy_bitmap(expected);
  return same;
}

std::vector<std::string> DayFixture::soundsPlayed(int64_t fromTicks) const {
  std::vector<std::string> names;
  for (const auto& e : headless::soundEvents())
    if (e.kind == headless::SoundEvent::Play && e.ticks >= fromTicks) names.push_back(e.name);
  return names;
}

// Restocks until the wanted kind comes up, so a kind that restock never yields loops forever;
// whatever sat in the slot is destroyed when replaced.
Toy* DayFixture::placeToy(int slot, int kind, int x) {
  auto toy = std::make_unique<Toy>();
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

// Defaults to standing still with no buttons; holding a toy mid-throw (throwStep >= 0) also falls
// through to that. Clicks use frame % 2, so frame 4 releases and frame 5 presses.
void DayFixture::simplePlayerInput(int frame, int& x, int& y, int& buttons) {
  x = game_state->x() + 15;  // standing still
  y = 200;
  buttons = 0;
  Toy* held = game_state->heldToy();
  if (game_mouse->swingMode()) {
    x = frame % 2 ? 300 : 20;
    y = 120;
  } else if (held && game_state->throwStep() < 0) {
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
    // Picks the toy nearest the player among those with x strictly between 0 and 280; on a tie the
    // lower slot stays.
    for (int i = 0; i < kBeltSlots; ++i)
      if (belt[i] && belt[i]->x() > 0 && belt[i]->x() < 280 &&
          (best < 0 ||
           std::abs(belt[i]->x() - game_state->x()) < std::abs(belt[best]->x() - game_state->x())))
        best = i;
    if (best >= 0) {
      x = belt[best]->x() + 20;
      buttons = 1;
    }
  }
}
