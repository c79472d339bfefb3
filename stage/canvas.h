// The back buffer every screen draws into, and the present step that shows
// it: stretched to the window's size, the rows that changed copied to the
// screen, the back buffer cleared so that drawing always starts from black.
#pragma once

#include <allegro.h>

#include <vector>

class Canvas {
 public:
  // Both buffers black; the first present sends the whole picture.
  Canvas();
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // The logical picture, kScreenWidth x kScreenHeight, that the screens draw
  // into.
  BITMAP* backBuffer() const { return back_; }
  // The window-sized picture last shown, kept between presents.
  BITMAP* stretchBuffer() const { return stretch_; }

  // The present of the main loop, once a frame: waits for the retrace,
  // shows the back buffer and clears it.
  void present();
  // Shows the back buffer at once with the screen acquired around the copy,
  // and leaves it as it is (the start-up grid, which lies under the first
  // frame).
  void showAcquired();

 private:
  void stretchAndShow();

  BITMAP* back_ = nullptr;
  BITMAP* stretch_ = nullptr;
  // The rows of the stretch buffer that the last doubling changed, and
  // whether the next present must send them all: a new stretch buffer says
  // nothing of what the screen shows.
  std::vector<bool> changedRows_;
  bool wholePictureDue_ = true;
};
