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
  // The swing is what the hand did, counted move by move (where the pointer
  // stands says nothing of it once it has met the edge or the moves have
  // crossed the game's own re-centring), over the last samplePeriod frames
  // as of every frame: a window that slides a frame at a time, so that a
  // flick throws wherever it falls against the samples.
  const int period = std::clamp(samplePeriod_, 1, kMostFramesPerSwing);
  frameTravel_[newestFrame_] = {dx, dy};
  int swingX = 0, swingY = 0;
  for (int back = 0; back < period; ++back) {
    const Travel& t =
        frameTravel_[(newestFrame_ - back + kMostFramesPerSwing) % kMostFramesPerSwing];
    swingX += t.x;
    swingY += t.y;
  }
  newestFrame_ = (newestFrame_ + 1) % kMostFramesPerSwing;
  const bool sample = sampleCounter_ == 0;
  if (swingMode_) {
    offsetX_ = swingX;
    offsetY_ = swingY;
  } else if (trackAlways_ || sample) {
    offsetX_ = x_ - centreX();
    offsetY_ = y_ - centreY();
  }
  // The pointer goes back to the centre at each sample, to leave the hand
  // room to swing; its travel, not its place, is what counts.
  if (sample && swingMode_) placePointer(centreX(), centreY());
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
  frameTravel_.fill({0, 0});
  offsetX_ = offsetY_ = 0;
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
