// The back buffer every screen draws into, and the present step that shows
// it: the rows that changed since the last picture sent to the screen, which
// scales the picture itself; then the back buffer is cleared, so that
// drawing always starts from black.
#pragma once

#include <allegro.h>

#include <vector>

class Canvas {
 public:
  // A black back buffer; the first present sends the whole picture.
  Canvas();
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // The logical picture, kScreenWidth x kScreenHeight, that the screens draw
  // into.
  BITMAP* backBuffer() const { return back_; }

  // The present of the main loop, once a frame: waits until the screen has
  // shown the last picture, sends the rows of this one that differ from it,
  // and clears the back buffer.
  void present();

 private:
  void sendChangedRows();

  BITMAP* back_ = nullptr;
  // The picture last sent, row by row, to tell the rows that change.
  BITMAP* shown_ = nullptr;
  std::vector<bool> changedRows_;
  bool wholePictureDue_ = true;
};
