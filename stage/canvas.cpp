#include "stage/canvas.h"

#include <cstdint>
#include <cstring>

#include "gfx/images.h"
#include "platform/platform.h"
#include "platform/screen_size.h"

Canvas::Canvas()
    : back_(create_bitmap(kScreenWidth, kScreenHeight)),
      shown_(create_bitmap(kScreenWidth, kScreenHeight)) {
  clear_bitmap(back_);
  clear_bitmap(shown_);
}

Canvas::~Canvas() {
  releaseImage(shown_);
  releaseImage(back_);
}

// A row that stands still costs no trip to the screen: in most frames much
// of the picture does.
void Canvas::sendChangedRows() {
  const size_t rowBytes = size_t(kScreenWidth) * sizeof(uint16_t);
  changedRows_.assign(kScreenHeight, false);
  for (int y = 0; y < kScreenHeight; ++y) {
    if (!wholePictureDue_ && std::memcmp(back_->line[y], shown_->line[y], rowBytes) == 0) continue;
    std::memcpy(shown_->line[y], back_->line[y], rowBytes);
    changedRows_[size_t(y)] = true;
  }
  wholePictureDue_ = false;
  platform::showOnScreen(back_, changedRows_);
}

void Canvas::present() {
  platform::vsync();
  sendChangedRows();
  clear_bitmap(back_);
}
