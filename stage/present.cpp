#include "stage/present.h"

#include <cstdint>
#include <cstring>

#include "gfx/images.h"
#include "platform/platform.h"
#include "platform/screen_size.h"
#include "stage/clocks.h"

BITMAP* back_buffer = nullptr;
BITMAP* stretch_buffer = nullptr;

void createBuffers() {
  back_buffer = create_bitmap(kScreenWidth, kScreenHeight);
  stretch_buffer = create_bitmap(kWindowWidth, kWindowHeight);
  clear_bitmap(back_buffer);
}

void releaseBuffers() {
  releaseImage(stretch_buffer);
  releaseImage(back_buffer);
}

static_assert(kScreenScale == 2, "the present doubles pixels; another scale needs another stretch");

void doubleSize(BITMAP* source, BITMAP* target) {
  // Each 16-bit pixel becomes a pair in one 32-bit store, and each doubled
  // row is copied once more below itself: the same picture stretch_blit makes,
  // at a fraction of the library's general stretcher's cost.
  for (int y = 0; y < source->h; ++y) {
    const uint16_t* in = reinterpret_cast<const uint16_t*>(source->line[y]);
    uint16_t* out = reinterpret_cast<uint16_t*>(target->line[2 * y]);
    for (int x = 0; x < source->w; ++x) {
      uint32_t pair = in[x] * 0x10001u;
      std::memcpy(out + 2 * x, &pair, sizeof pair);
    }
    std::memcpy(target->line[2 * y + 1], out, size_t(source->w) * 2 * sizeof(uint16_t));
  }
}

namespace {

void stretchAndShow() {
  doubleSize(back_buffer, stretch_buffer);
  platform::showOnScreen(stretch_buffer);
}

}  // namespace

void presentFrame() {
  frame_tick = false;
  platform::vsync();
  stretchAndShow();
  clear_bitmap(back_buffer);
}

void presentImmediately() {
  stretchAndShow();
  clear_bitmap(back_buffer);
}

void presentAcquired(bool clearAfter) {
  platform::acquireScreen();
  stretchAndShow();
  platform::releaseScreen();
  if (clearAfter) clear_bitmap(back_buffer);
}
