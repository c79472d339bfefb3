// Opens the game's full-screen mode through the real platform layer and
// prints the logical pointer position whenever it changes, so the window
// tests can check the mapping of the X pointer onto the 320x240 picture.
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/platform.h"

int main() {
  platform::initLibrary();
  platform::installTimer();
  platform::installKeyboard();
  set_color_depth(16);
  if (!platform::showDisplay(platform::DisplayMode::FullScreen, 0)) {
    std::printf("no graphics mode\n");
    return 1;
  }
  platform::installMouse();
  platform::setMouseRange(0, 0, 319, 239);
  platform::positionMouse(160, 120);
  std::printf("ready\n");
  std::fflush(stdout);
  int lastX = -1, lastY = -1;
  for (int i = 0; i < 3000 && !platform::keyDown(KEY_ESC); ++i) {
    platform::pollMouse();
    if (platform::mouseX() != lastX || platform::mouseY() != lastY) {
      lastX = platform::mouseX();
      lastY = platform::mouseY();
      std::printf("%d %d\n", lastX, lastY);
      std::fflush(stdout);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  platform::exitLibrary();
  return 0;
}
END_OF_MAIN()
