#include "gfx/mouse.h"

#include <algorithm>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/screen_size.h"

namespace {

// A throw needs this much travel in one axis between two samples.
constexpr int kGameSwingThreshold = 125;

}  // namespace

void Mouse::init(int width, int height) {
  swingMode_ = true;
  areaWidth_ = width;
  areaHeight_ = height;
  swingThresholdX_ = 150;
  swingThresholdY_ = 100;
  offsetX_ = 0;
  offsetY_ = 0;
  samplePeriod_ = 2;
  trackAlways_ = false;
  platform::installMouse();
  installed_ = true;
}

Mouse::~Mouse() {
  if (installed_) uninstall();
}

void Mouse::uninstall() {
  platform::removeMouse();
  installed_ = false;
}

void Mouse::readDevice() {
  platform::pollMouse();
  x_ = platform::mouseX();
  y_ = platform::mouseY();
  buttons_ = platform::mouseButtons();
  leftPressed_ = platform::takeLeftPresses() > 0;
}

void Mouse::poll() {
  if (++sampleCounter_ >= samplePeriod_) sampleCounter_ = 0;
  readDevice();
  int dx, dy;
  platform::takePointerTravel(dx, dy);
  travelX_ += dx;
  travelY_ += dy;
  bool sample = sampleCounter_ == 0;
  if (trackAlways_ || sample) {
    // The swing is what the hand did, counted move by move: where the
    // pointer stands says nothing of it once the pointer has met the edge
    // or the moves have crossed the game's own re-centring.
    offsetX_ = swingMode_ ? travelX_ : x_ - centreX();
    offsetY_ = swingMode_ ? travelY_ : y_ - centreY();
  }
  if (sample) {
    travelX_ = travelY_ = 0;
    if (swingMode_) placePointer(centreX(), centreY());
  }
}

void Mouse::pollPointer() { readDevice(); }

void Mouse::placePointer(int x, int y) {
  platform::positionMouse(x, y);
  x_ = std::clamp(x, 0, areaWidth_ - 1);
  y_ = std::clamp(y, 0, areaHeight_ - 1);
}

void Mouse::setSwingMode(bool on) {
  swingMode_ = on;
  if (!on) return;
  placePointer(centreX(), centreY());
  // The way to the customer is no part of the swing.
  int dx, dy;
  platform::takePointerTravel(dx, dy);
  travelX_ = travelY_ = 0;
}

bool Mouse::takeClick() {
  if (leftPressed() || (leftButton() && !clickLatch_)) {
    clickLatch_ = true;
    return true;
  }
  if (!leftButton()) clickLatch_ = false;
  return false;
}

bool Mouse::swungX() const { return std::abs(offsetX_) >= swingThresholdX_; }

bool Mouse::swungY() const { return std::abs(offsetY_) >= swingThresholdY_; }

void installGameMouse(Mouse& mouse) {
  mouse.init(kScreenWidth, kScreenHeight);
  mouse.setSwingThresholdX(kGameSwingThreshold);
  mouse.setSwingThresholdY(kGameSwingThreshold);
  platform::setMouseRange(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  mouse.setSwingMode(false);
}

void drawCursor(BITMAP* target, BITMAP* cursor, const Mouse& mouse) {
  draw_sprite(target, cursor, mouse.x() - 4, mouse.y() - 4);
}
