#include "gfx/mouse.h"

#include <cstdlib>

#include "platform/platform.h"

Mouse* game_mouse = nullptr;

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
}

void Mouse::uninstall() { platform::removeMouse(); }

void Mouse::poll() {
  if (++sampleCounter_ >= samplePeriod_) sampleCounter_ = 0;
  platform::pollMouse();
  bool sample = sampleCounter_ == 0;
  if (trackAlways_ || sample) {
    offsetX_ = platform::mouseX() - centreX();
    offsetY_ = platform::mouseY() - centreY();
  }
  if (sample && swingMode_) platform::positionMouse(centreX(), centreY());
}

void Mouse::setSwingMode(bool on) {
  swingMode_ = on;
  if (on) platform::positionMouse(centreX(), centreY());
}

bool Mouse::swungX() const { return std::abs(offsetX_) >= swingThresholdX_; }

bool Mouse::swungY() const { return std::abs(offsetY_) >= swingThresholdY_; }

bool Mouse::leftButton() const { return platform::mouseButtons() & 1; }

bool Mouse::rightButton() const { return platform::mouseButtons() & 2; }

void drawCursor(BITMAP* target, BITMAP* cursor) {
  draw_sprite(target, cursor, platform::mouseX() - 4, platform::mouseY() - 4);
}
