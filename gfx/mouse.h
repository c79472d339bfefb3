// The mouse for the gameplay screens: samples the pointer every second poll
// and, in swing mode, pulls it back to the centre after each sample, so that
// the distance it travelled in between reads as a swing of the mouse.
// Coordinates are the game's logical 320x240 pixels.
#pragma once

#include <allegro.h>

class Mouse {
 public:
  Mouse() = default;

  // Sets the play area and the defaults (swing mode on, thresholds 150 and
  // 100, a sample every 2 polls), then installs the mouse driver.
  void init(int width, int height);
  // Removes the mouse driver.
  void uninstall();

  // One poll: counts towards the next sample, reads the pointer, and at a
  // sample stores the offsets from the centre and, in swing mode, re-centres.
  void poll();

  // Switching swing mode on puts the pointer at the centre at once.
  void setSwingMode(bool on);
  bool swingMode() const { return swingMode_; }

  // A swing: the travel since the last sample reached the threshold (>=).
  bool swungX() const;
  bool swungY() const;

  int offsetX() const { return offsetX_; }
  int offsetY() const { return offsetY_; }
  int samplePeriod() const { return samplePeriod_; }
  void setSamplePeriod(int period) { samplePeriod_ = period; }
  bool trackAlways() const { return trackAlways_; }
  void setTrackAlways(bool on) { trackAlways_ = on; }
  int swingThresholdX() const { return swingThresholdX_; }
  int swingThresholdY() const { return swingThresholdY_; }
  void setSwingThresholdX(int threshold) { swingThresholdX_ = threshold; }
  void setSwingThresholdY(int threshold) { swingThresholdY_ = threshold; }

  // Whether the button is down now (a level, not a press).
  bool leftButton() const;
  bool rightButton() const;

 private:
  int centreX() const { return areaWidth_ / 2; }
  int centreY() const { return areaHeight_ / 2; }

  int swingThresholdX_ = 150;
  int swingThresholdY_ = 100;
  int samplePeriod_ = 2;
  int sampleCounter_ = 0;
  int areaWidth_ = 320;
  int areaHeight_ = 240;
  int offsetX_ = 0;
  int offsetY_ = 0;
  bool trackAlways_ = false;
  bool swingMode_ = true;
};

// The one mouse of the running game, owned by the main routine.
extern Mouse* game_mouse;

// Draws the pointer image with its hot spot, pixel (4, 4), on the pointer.
// Screens that show a pointer draw it last, over everything else.
void drawCursor(BITMAP* target, BITMAP* cursor);
