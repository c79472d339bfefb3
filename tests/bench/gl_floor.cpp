// The other way the game could have scaled its picture: OpenGL through GLX.
// A bare Xlib and GLX program, no game code, that shows the same moving
// 320x240 picture as the floor (tests/bench/floor.cpp) on a whole screen at
// 60 Hz: each frame it draws the picture in memory (16-bit, as the game's),
// sends it as a texture, and has GL draw it at the largest whole scale that
// fits the screen, each pixel a solid block, black around it. What that costs
// the program and its X server beside the game's own way (the X server
// scaling through RENDER) is what chose the game's way.
//
//   gl_floor SECONDS [WIDTHxHEIGHT]
//
// Runs for SECONDS (or until SIGTERM) and exits 0; exits 1 when there is no X
// server or it offers no GLX visual. Frames are paced by a 60 Hz clock with a
// blocking wait, as the game's are; swaps do not wait for a retrace.
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 320, kHeight = 240;
std::atomic<bool> stop{false};

void onStop(int) { stop = true; }

uint16_t rgb565(int r, int g, int b) {
  return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// The floor's picture: a pattern that moves one pixel down a frame, so that
// every row changes, inside a still magenta frame two pixels wide.
void drawFrame(std::vector<uint16_t>& picture, const std::vector<uint16_t>& pattern, int t) {
  const int s = t % kHeight;
  for (int y = 0; y < kHeight; ++y)
    std::copy_n(&pattern[size_t((y - s + kHeight) % kHeight) * kWidth], kWidth,
                &picture[size_t(y) * kWidth]);
  const uint16_t magenta = rgb565(255, 0, 255);
  for (int i = 0; i < 2; ++i) {
    for (int x = 0; x < kWidth; ++x)
      picture[size_t(i) * kWidth + x] = picture[size_t(kHeight - 1 - i) * kWidth + x] = magenta;
    for (int y = 0; y < kHeight; ++y)
      picture[size_t(y) * kWidth + i] = picture[size_t(y) * kWidth + kWidth - 1 - i] = magenta;
  }
}

}  // namespace

int main(int argc, char** argv) {
  int width = 0, height = 0;
  if (argc < 2 || argc > 3 || (argc == 3 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2)) {
    std::fprintf(stderr, "usage: gl_floor SECONDS [WIDTHxHEIGHT]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "gl_floor: no X display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  if (argc == 2) width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
  const int scale = std::max(1, std::min(width / kWidth, height / kHeight));
  const int left = (width - kWidth * scale) / 2, top = (height - kHeight * scale) / 2;
  std::signal(SIGTERM, onStop);

  int attributes[] = {
      GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 5, GLX_GREEN_SIZE, 6, GLX_BLUE_SIZE, 5, None};
  XVisualInfo* visual = glXChooseVisual(display, screen, attributes);
  if (!visual) {
    std::fprintf(stderr, "gl_floor: no GLX visual\n");
    return 1;
  }
  XSetWindowAttributes set = {};
  set.colormap = XCreateColormap(display, RootWindow(display, screen), visual->visual, AllocNone);
  set.override_redirect = True;
  set.background_pixel = 0;
  Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0, unsigned(width),
                                unsigned(height), 0, visual->depth, InputOutput, visual->visual,
                                CWColormap | CWOverrideRedirect | CWBackPixel, &set);
  XMapRaised(display, window);
  GLXContext context = glXCreateContext(display, visual, nullptr, True);
  glXMakeCurrent(display, window, context);

  GLuint texture;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kWidth, kHeight, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
               nullptr);
  glEnable(GL_TEXTURE_2D);
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, height, 0, -1, 1);
  glClearColor(0, 0, 0, 1);

  std::vector<uint16_t> pattern(size_t(kWidth) * kHeight), picture(pattern.size());
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      pattern[size_t(y) * kWidth + x] = rgb565(x * 4 / 5, y, (x ^ y) & 255);

  const int frames = std::atoi(argv[1]) * 60;
  auto next = std::chrono::steady_clock::now();
  for (int t = 0; t < frames && !stop; ++t) {
    drawFrame(picture, pattern, t);
    glClear(GL_COLOR_BUFFER_BIT);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
                    picture.data());
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0), glVertex2i(left, top);
    glTexCoord2f(1, 0), glVertex2i(left + kWidth * scale, top);
    glTexCoord2f(1, 1), glVertex2i(left + kWidth * scale, top + kHeight * scale);
    glTexCoord2f(0, 1), glVertex2i(left, top + kHeight * scale);
    glEnd();
    glXSwapBuffers(display, window);
    // As the game waits for X to have shown the last frame.
    glFinish();
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
  }
  glXMakeCurrent(display, None, nullptr);
  glXDestroyContext(display, context);
  XDestroyWindow(display, window);
  XFree(visual);
  XCloseDisplay(display);
  return 0;
}
