#include "stage/canvas.h"

#include "gfx/images.h"
#include "platform/platform.h"
#include "platform/screen_size.h"
#include "stage/present.h"

Canvas::Canvas()
    : back_(create_bitmap(kScreenWidth, kScreenHeight)),
      stretch_(create_bitmap(kWindowWidth, kWindowHeight)) {
  clear_bitmap(back_);
  clear_bitmap(stretch_);
}

Canvas::~Canvas() {
  releaseImage(stretch_);
  releaseImage(back_);
}

void Canvas::stretchAndShow() {
  doubleChangedRows(back_, stretch_, changedRows_);
  if (wholePictureDue_) {
    changedRows_.assign(changedRows_.size(), true);
    wholePictureDue_ = false;
  }
  platform::showOnScreen(stretch_, changedRows_);
}

void Canvas::present() {
  platform::vsync();
  stretchAndShow();
  clear_bitmap(back_);
}

void Canvas::showAcquired() {
  platform::acquireScreen();
  stretchAndShow();
  platform::releaseScreen();
}
