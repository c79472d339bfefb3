// The present sends the screen the whole picture first and then only the
// rows that changed, which the screen then shows beside the rows it kept.
#include "stage/canvas.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/support/test_support.h"

namespace {

class CanvasTest : public HeadlessTest {};

// A picture of random colours, 320x240, seeded.
BITMAP* randomPicture(unsigned seed) {
  BITMAP* picture = create_bitmap(320, 240);
  srand(seed);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) putpixel(picture, x, y, rand() & 0xFFFF);
  return picture;
}

// What the present sends: the whole picture first, after a new mode and
// with new buffers, and afterwards only the rows that changed; the screen
// shows the whole frame each time.
TEST_F(CanvasTest, ThePresentSendsTheWholePictureFirstAndThenOnlyTheRowsThatChanged) {
  ASSERT_TRUE(platform::showDisplay(platform::DisplayMode::FullScreen, 0));
  auto canvas = std::make_unique<Canvas>();
  BITMAP* picture = randomPicture(3);
  int step = 0;
  // Presents the picture, with one pixel changed when x >= 0, or a black
  // frame when `black`; returns the rows sent.
  auto present = [&](bool black, int x = -1, int y = 0, int colour = 0) {
    BITMAP* back = canvas->backBuffer();
    if (!black) blit(picture, back, 0, 0, 0, 0, 320, 240);
    if (x >= 0) putpixel(back, x, y, colour);
    BITMAP* expected = create_bitmap(320, 240);
    blit(back, expected, 0, 0, 0, 0, 320, 240);
    canvas->present();
    const headless::Frame& frame = headless::frames().back();
    int differences = 0;
    for (int py = 0; py < 240; ++py)
      for (int px = 0; px < 320; ++px)
        differences += frame.logicalPixel(px, py) != getpixel(expected, px, py);
    EXPECT_EQ(differences, 0) << "present " << step;
    destroy_bitmap(expected);
    ++step;
    return frame.rowsSent;
  };
  EXPECT_EQ(present(false), 240);
  EXPECT_EQ(present(false), 0);
  EXPECT_EQ(present(false, 7, 30, 0x5555), 1);
  EXPECT_EQ(present(false, 7, 30, 0x5555), 0);
  EXPECT_EQ(present(false), 1);
  // A display shown anew (a switch to a window) needs the whole picture.
  ASSERT_TRUE(platform::showDisplay(platform::DisplayMode::Window, 3));
  EXPECT_EQ(present(false), 240);
  // A new canvas is black, as this frame is, but the screen still shows the
  // picture.
  canvas = std::make_unique<Canvas>();
  EXPECT_EQ(present(true), 240);
  EXPECT_EQ(present(true), 0);
  canvas.reset();
  destroy_bitmap(picture);
}

}  // namespace
