// The present step's doubling gives the picture the library's stretch gives.
#include "stage/present.h"

#include <cstdlib>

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

}  // namespace
