// The mouse, read once a frame. The game reads the pointer and the buttons
// only through this object: where the pointer was at the frame's poll, moved
// only by the game's own placing of it since, and whether the left button
// was down or pressed, however briefly, since the poll before.
//
// For the gameplay screens it also detects the throw: in swing mode, at every
// poll, the hand's travel over the last two polls (a window that slides a
// frame at a time) reads as a swing of the mouse, and the pointer is pulled
// back to the centre every second poll so that the hand has room to move.
// Coordinates are the game's logical pixels.
#pragma once

#include <allegro.h>

#include <array>

class Mouse {
 public:
  Mouse() = default;
  // Removes the mouse driver if this mouse installed it.
  ~Mouse();
  Mouse(const Mouse&) = delete;
  Mouse& operator=(const Mouse&) = delete;

  // Sets the play area and the defaults (swing mode on, thresholds 150 and
  // 100, a sample every 2 polls), then installs the mouse driver.
  void init(int width, int height);
  // Removes the mouse driver.
  void uninstall();

  // One poll of a gameplay frame: reads the pointer and the buttons and
  // counts towards the next sample. In swing mode the offsets are the hand's
  // travel over the last samplePeriod polls, this one included, and at a
  // sample the pointer goes back to the centre; otherwise, at a sample, the
  // offsets are where the pointer stands from the centre.
  void poll();
  // Reads the pointer and the buttons without counting towards a sample: the
  // poll of the screens that have no throw.
  void pollPointer();

  // Where the pointer is, as of the last poll or the game's last placing.
  int x() const { return x_; }
  int y() const { return y_; }
  // Puts the pointer at (x, y), kept inside the play area.
  void placePointer(int x, int y);

  // Switching swing mode on puts the pointer at the centre at once; the
  // swing is measured from there.
  void setSwingMode(bool on);
  bool swingMode() const { return swingMode_; }

  // A swing: the travel over the last samplePeriod polls reached the
  // threshold (>=).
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

  // Whether the button was down at the last poll, or pressed since the poll
  // before: a level, in which a tap too short for a frame counts as held for
  // one frame.
  bool leftButton() const { return (buttons_ & 1) || leftPressed_; }
  bool rightButton() const { return buttons_ & 2; }
  // Whether the left button was pressed since the poll before.
  bool leftPressed() const { return leftPressed_; }

  // Takes a click for a screen that acts on clicks (the title, the name
  // entry), as of the last poll: a new press since the poll before, however
  // short, or the button found down with no press of it taken yet. A held
  // button gives one click; the latch opens again once the button is seen
  // up. The latch is the mouse's, so a press that ends one screen is not
  // taken again by the next.
  bool takeClick();
  // A press has been taken and the button not seen up since.
  bool clickLatched() const { return clickLatch_; }
  // Opens the latch: a button already down counts as a new click.
  void openClickLatch() { clickLatch_ = false; }

 private:
  int centreX() const { return areaWidth_ / 2; }
  int centreY() const { return areaHeight_ / 2; }
  void readDevice();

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
  int x_ = 0;
  int y_ = 0;
  int buttons_ = 0;
  bool leftPressed_ = false;
  bool clickLatch_ = false;
  bool installed_ = false;
  // The hand's travel in each of the last frames, newest at newestFrame_ - 1.
  struct Travel {
    int x, y;
  };
  static constexpr int kMostFramesPerSwing = 8;
  std::array<Travel, kMostFramesPerSwing> frameTravel_{};
  int newestFrame_ = 0;
};

// Installs the driver for the game's mouse: swings measured in the logical
// picture with the game's own thresholds, swing mode off, the pointer kept
// inside the picture. The screens draw the pointer themselves.
void installGameMouse(Mouse& mouse);

// Draws the pointer image with its hot spot, pixel (4, 4), on the pointer.
// Screens that show a pointer draw it last, over everything else.
void drawCursor(BITMAP* target, BITMAP* cursor, const Mouse& mouse);
