// Where the picture lies on screens and windows of every size, and the one
// mapping between their pixels and the picture's.
#include "platform/display_layout.h"

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/support/test_support.h"

namespace {

TEST(DisplayLayout, FillsEachScreenAtTheLargestWholeScaleCentred) {
  const struct {
    int width, height;
    DisplayLayout expected;  // width, height, scale, offsetX, offsetY
  } cases[] = {
      {640, 480, {640, 480, 2, 0, 0}},
      {800, 600, {800, 600, 2, 80, 60}},
      {1024, 768, {1024, 768, 3, 32, 24}},
      {1366, 768, {1366, 768, 3, 203, 24}},
      {1920, 1080, {1920, 1080, 4, 320, 60}},
      {2560, 1440, {2560, 1440, 6, 320, 0}},
      {3840, 2160, {3840, 2160, 9, 480, 0}},
      {320, 240, {320, 240, 1, 0, 0}},
      // A screen narrower than the picture still shows it, at 1, cut off.
      {300, 200, {300, 200, 1, -10, -20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(layoutIn(c.width, c.height), c.expected);
  }
}

TEST(DisplayLayout, AScaleAskedForIsKeptOnlyWhereItFits) {
  EXPECT_EQ(layoutIn(1920, 1080, 2), (DisplayLayout{1920, 1080, 2, 640, 300}));
  EXPECT_EQ(layoutIn(1920, 1080, 5).scale, 4);
  EXPECT_EQ(windowLayout(3), (DisplayLayout{960, 720, 3, 0, 0}));
  EXPECT_EQ(largestScale(1919, 1080), 5 - 1);
  EXPECT_EQ(largestScale(319, 240), 0);
  EXPECT_EQ(largestScale(0, 0), 0);
}

TEST(DisplayLayout, MapsEveryScreenPixelToItsLogicalPixelClampedAtTheEdges) {
  const DisplayLayout full = layoutIn(1920, 1080);  // 4x at (320, 60)
  const DisplayLayout odd = layoutIn(1366, 768);    // 3x at (203, 24)
  const struct {
    const DisplayLayout* layout;
    int windowX, windowY, logicalX, logicalY;
  } cases[] = {
      {&full, 320, 60, 0, 0},         // the picture's first block
      {&full, 323, 63, 0, 0},         // ... to its last pixel
      {&full, 324, 64, 1, 1},         // the next block
      {&full, 1599, 1019, 319, 239},  // the last block's last pixel
      {&full, 319, 59, 0, 0},         // the bar before clamps to the first
      {&full, 0, 0, 0, 0},            // the screen's corner too
      {&full, 1600, 1020, 319, 239},  // the bar after clamps to the last
      {&full, 1919, 1079, 319, 239}, {&full, -50, 5000, 0, 239},  // beyond the screen
      {&full, 960, 540, 160, 120},                                // the centre
      {&odd, 202, 23, 0, 0},  // a bar of odd width: still the edge
      {&odd, 203, 24, 0, 0},         {&odd, 205, 26, 0, 0},       {&odd, 206, 27, 1, 1},
      {&odd, 1162, 743, 319, 239},   {&odd, 1163, 744, 319, 239},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.windowX) + "," + std::to_string(c.windowY) + " at " +
                 std::to_string(c.layout->scale) + "x");
    EXPECT_EQ(logicalX(*c.layout, c.windowX), c.logicalX);
    EXPECT_EQ(logicalY(*c.layout, c.windowY), c.logicalY);
  }
  // Back the other way: the first pixel of each block, which maps to it.
  for (const DisplayLayout* layout : {&full, &odd})
    for (int x = 0; x < kScreenWidth; x += 29) {
      EXPECT_EQ(logicalX(*layout, windowX(*layout, x)), x);
      EXPECT_EQ(logicalY(*layout, windowY(*layout, x * 3 / 4)), x * 3 / 4);
    }
}

class DisplayOnTheDouble : public HeadlessTest {};

TEST_F(DisplayOnTheDouble, ThePointerIsReadThroughTheLayoutAndItsSwingAtTheOldScale) {
  headless::setDesktop({1920, 1080, 1920, 1040});
  ASSERT_TRUE(platform::showDisplay(platform::DisplayMode::FullScreen, 0));
  EXPECT_EQ(platform::displayLayout(), layoutIn(1920, 1080));
  headless::setPointerPixel(100, 1070);  // in the bars
  EXPECT_EQ(platform::mouseX(), 0);
  EXPECT_EQ(platform::mouseY(), 239);
  int dx = 0, dy = 0;
  platform::takePointerTravel(dx, dy);
  // From (0, 0), in units of two screen pixels, whatever the scale.
  EXPECT_EQ(dx, 50);
  EXPECT_EQ(dy, 535);
  headless::setPointerPixel(103, 1070);
  platform::takePointerTravel(dx, dy);
  EXPECT_EQ(dx, 1);  // the odd pixel is kept for the next swing
  headless::setPointerPixel(104, 1070);
  platform::takePointerTravel(dx, dy);
  EXPECT_EQ(dx, 1);
}

TEST_F(DisplayOnTheDouble, ASwitchKeepsThePointerOnItsLogicalPixelWithoutTravel) {
  headless::setDesktop({1920, 1080, 1920, 1040});
  ASSERT_TRUE(platform::showDisplay(platform::DisplayMode::FullScreen, 0));
  headless::setMouse(123, 45);
  int dx = 0, dy = 0;
  platform::takePointerTravel(dx, dy);
  ASSERT_TRUE(platform::showDisplay(platform::DisplayMode::Window, 3));
  EXPECT_EQ(platform::displayLayout(), windowLayout(3));
  EXPECT_EQ(platform::mouseX(), 123);
  EXPECT_EQ(platform::mouseY(), 45);
  platform::takePointerTravel(dx, dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  // Placing the pointer puts it on the block of the logical pixel.
  platform::positionMouse(10, 20);
  EXPECT_EQ(headless::pointerPixelX(), 30);
  EXPECT_EQ(headless::pointerPixelY(), 60);
}

}  // namespace
