// The present step's doubling gives the picture the library's stretch gives,
// and the present sends the screen only the rows that changed, which the
// screen then shows beside the rows it kept.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "stage/canvas.h"
#include "stage/present.h"
#include "tests/support/test_support.h"

namespace {

class PresentTest : public HeadlessTest {};

TEST_F(PresentTest, DoublingMatchesTheLibrarysStretch) {
  BITMAP* picture = create_bitmap(320, 240);
  srand(7);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) putpixel(picture, x, y, rand() & 0xFFFF);
  BITMAP* ours = create_bitmap(640, 480);
  BITMAP* library = create_bitmap(640, 480);
  doubleSize(picture, ours);
  stretch_blit(picture, library, 0, 0, 320, 240, 0, 0, 640, 480);
  int differences = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) differences += getpixel(ours, x, y) != getpixel(library, x, y);
  EXPECT_EQ(differences, 0);
  destroy_bitmap(picture);
  destroy_bitmap(ours);
  destroy_bitmap(library);
}

// A picture of random colours, 320x240, seeded.
BITMAP* randomPicture(unsigned seed) {
  BITMAP* picture = create_bitmap(320, 240);
  srand(seed);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) putpixel(picture, x, y, rand() & 0xFFFF);
  return picture;
}

// The doubling over the last doubled picture flags exactly the rows whose
// pixels it changed, and leaves the same picture a fresh doubling makes.
TEST_F(PresentTest, DoublingOverThePictureShownFlagsTheRowsThatChanged) {
  struct Case {
    const char* what;
    std::vector<std::array<int, 3>> pixels;  // x, y, colour
    std::vector<int> rows;
  };
  const Case cases[] = {
      {"nothing drawn", {}, {}},
      {"a pixel drawn in the colour it had", {{10, 20, -1}}, {}},
      {"the top left pixel", {{0, 0, 0x1234}}, {0, 1}},
      {"the bottom right pixel", {{319, 239, 0x1234}}, {478, 479}},
      {"one bit of a pixel mid-row", {{160, 120, -2}}, {240, 241}},
      {"two rows apart", {{5, 5, 0}, {300, 100, 0xFFFF}}, {10, 11, 200, 201}},
  };
  for (const Case& c : cases) {
    BITMAP* picture = randomPicture(11);
    BITMAP* shown = create_bitmap(640, 480);
    BITMAP* fresh = create_bitmap(640, 480);
    doubleSize(picture, shown);
    for (const auto& [x, y, colour] : c.pixels) {
      int old = getpixel(picture, x, y);
      putpixel(picture, x, y, colour == -1 ? old : colour == -2 ? old ^ 0x0800 : colour);
    }
    std::vector<bool> changed;
    doubleChangedRows(picture, shown, changed);
    std::vector<int> rows;
    for (size_t y = 0; y < changed.size(); ++y)
      if (changed[y]) rows.push_back(int(y));
    EXPECT_EQ(changed.size(), 480u) << c.what;
    EXPECT_EQ(rows, c.rows) << c.what;
    doubleSize(picture, fresh);
    int differences = 0;
    for (int y = 0; y < 480; ++y)
      differences += std::memcmp(shown->line[y], fresh->line[y], 640 * sizeof(uint16_t)) != 0;
    EXPECT_EQ(differences, 0) << c.what;
    destroy_bitmap(picture);
    destroy_bitmap(shown);
    destroy_bitmap(fresh);
  }
}

// What the present sends: the whole picture first, after a new mode and
// with new buffers, and afterwards only the rows that changed; the screen
// shows the whole frame each time.
TEST_F(PresentTest, ThePresentSendsTheWholePictureFirstAndThenOnlyTheRowsThatChanged) {
  ASSERT_TRUE(platform::setFullscreenMode());
  auto canvas = std::make_unique<Canvas>();
  BITMAP* picture = randomPicture(3);
  int step = 0;
  // Presents the picture, with one pixel changed when x >= 0, or a black
  // frame when `black`; returns the rows sent.
  auto present = [&](bool black, int x = -1, int y = 0, int colour = 0) {
    BITMAP* back = canvas->backBuffer();
    if (!black) blit(picture, back, 0, 0, 0, 0, 320, 240);
    if (x >= 0) putpixel(back, x, y, colour);
    BITMAP* expected = create_bitmap(640, 480);
    stretch_blit(back, expected, 0, 0, 320, 240, 0, 0, 640, 480);
    canvas->present();
    const headless::Frame& frame = headless::frames().back();
    int differences = 0;
    for (int py = 0; py < 480; ++py)
      for (int px = 0; px < 640; ++px)
        differences += (*frame.pixels)[size_t(py) * 640 + px] != getpixel(expected, px, py);
    EXPECT_EQ(differences, 0) << "present " << step;
    destroy_bitmap(expected);
    ++step;
    return frame.rowsSent;
  };
  EXPECT_EQ(present(false), 480);
  EXPECT_EQ(present(false), 0);
  EXPECT_EQ(present(false, 7, 30, 0x5555), 2);
  EXPECT_EQ(present(false, 7, 30, 0x5555), 0);
  EXPECT_EQ(present(false), 2);
  ASSERT_TRUE(platform::setFullscreenMode());
  EXPECT_EQ(present(false), 480);
  // New buffers are black, as this frame is, but the screen still shows the
  // picture.
  canvas = std::make_unique<Canvas>();
  EXPECT_EQ(present(true), 480);
  EXPECT_EQ(present(true), 0);
  canvas.reset();
  destroy_bitmap(picture);
}

}  // namespace
