#include "stage/present.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/screen_size.h"

static_assert(kScreenScale == 2, "the present doubles pixels; another scale needs another stretch");

namespace {

// Each 16-bit pixel becomes a pair in one 32-bit store: the same picture
// stretch_blit makes, at a fraction of the library's general stretcher's
// cost. The width is a plain parameter so that the compiler, which cannot
// tell the stores from the bitmap's fields, vectorises the loop.
void doubleRow(const uint16_t* in, uint16_t* out, int width) {
  for (int x = 0; x < width; ++x) {
    uint32_t pair = in[x] * 0x10001u;
    std::memcpy(out + 2 * x, &pair, sizeof pair);
  }
}

// The same, over a row that holds a doubled row already; returns whether
// any pair differs from the one it replaced.
bool doubleRowOver(const uint16_t* in, uint16_t* out, int width) {
  uint32_t difference = 0;
  for (int x = 0; x < width; ++x) {
    uint32_t pair = in[x] * 0x10001u, old;
    std::memcpy(&old, out + 2 * x, sizeof old);
    difference |= old ^ pair;
    std::memcpy(out + 2 * x, &pair, sizeof pair);
  }
  return difference != 0;
}

const uint16_t* sourceRow(BITMAP* source, int y) {
  return reinterpret_cast<const uint16_t*>(source->line[y]);
}

uint16_t* targetRow(BITMAP* target, int y) { return reinterpret_cast<uint16_t*>(target->line[y]); }

}  // namespace

void doubleSize(BITMAP* source, BITMAP* target) {
  const size_t rowBytes = size_t(target->w) * sizeof(uint16_t);
  for (int y = 0; y < source->h; ++y) {
    doubleRow(sourceRow(source, y), targetRow(target, 2 * y), source->w);
    std::memcpy(target->line[2 * y + 1], target->line[2 * y], rowBytes);
  }
}

void doubleChangedRows(BITMAP* source, BITMAP* target, std::vector<bool>& changed) {
  // Comparing while doubling costs next to nothing: the stores read the old
  // pairs' cache lines anyway. A row that stands still then costs no copy
  // below it, and no trip to the screen.
  const size_t rowBytes = size_t(target->w) * sizeof(uint16_t);
  changed.assign(target->h, false);
  for (int y = 0; y < source->h; ++y) {
    if (!doubleRowOver(sourceRow(source, y), targetRow(target, 2 * y), source->w)) continue;
    std::memcpy(target->line[2 * y + 1], target->line[2 * y], rowBytes);
    changed[2 * y] = changed[2 * y + 1] = true;
  }
}
