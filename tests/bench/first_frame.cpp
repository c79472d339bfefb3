// Times a program's start from outside: starts it, watches the X server's
// screen and says how long after the exec its first frame showed. The
// program is not changed or told anything; only what reaches the screen
// counts.
//
//   first_frame game SECONDS PROGRAM [ARGS...]
//     The game: prints "grid S" when the start-up grid shows and "first
//     frame S" when the picture after it (the title's first frame) does.
//   first_frame floor SECONDS PROGRAM [ARGS...]
//     The floor program: prints "first frame S" when its magenta frame shows.
//
// Then ends the program with SIGTERM and waits for it. Exits 1 when the
// frame did not come within SECONDS.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

double now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct Rgb {
  int r, g, b;
};

// A rectangle of the screen, as 8-bit RGB.
class Area {
 public:
  Area(int x, int y, int w, int h) : x_(x), y_(y), w_(w), h_(h) {}

  bool grab(Display* display) {
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), x_, y_, w_, h_, AllPlanes, ZPixmap);
    if (!image) return false;
    pixels_.resize(size_t(w_) * h_);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        unsigned long p = XGetPixel(image, x, y);
        pixels_[size_t(y) * w_ + x] = {channel(p, image->red_mask), channel(p, image->green_mask),
                                       channel(p, image->blue_mask)};
      }
    XDestroyImage(image);
    return true;
  }

  // The pixel at (x, y) of the screen, which must lie in the area.
  Rgb at(int x, int y) const { return pixels_[size_t(y - y_) * w_ + (x - x_)]; }

  bool sameAs(const Area& other) const {
    return std::memcmp(pixels_.data(), other.pixels_.data(), pixels_.size() * sizeof(Rgb)) == 0;
  }

 private:
  static int channel(unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
      mask >>= 1;
      ++shift;
    }
    unsigned long value = (pixel >> shift) & mask;
    return mask ? int(value * 255 / mask) : 0;
  }

  int x_, y_, w_, h_;
  std::vector<Rgb> pixels_;
};

bool white(Rgb c) { return c.r == 255 && c.g == 255 && c.b == 255; }
bool black(Rgb c) { return c.r == 0 && c.g == 0 && c.b == 0; }
bool magenta(Rgb c) { return c.r > 200 && c.g < 60 && c.b > 200; }

// The start-up grid along the screen's top left: white lines two pixels
// thick every 32 pixels, black between them.
bool showsGrid(Display* display) {
  Area corner(0, 0, 72, 72);
  if (!corner.grab(display)) return false;
  for (int i : {0, 32, 64}) {
    if (!white(corner.at(i, 5)) || !white(corner.at(i + 1, 5)) || !black(corner.at(i + 2, 5)))
      return false;
    if (!white(corner.at(5, i)) || !white(corner.at(5, i + 1)) || !black(corner.at(5, i + 2)))
      return false;
  }
  return black(corner.at(16, 16)) && black(corner.at(48, 48));
}

// The floor's frame, at two opposite corners of the screen.
bool showsFloor(Display* display) {
  Area topLeft(0, 0, 2, 2), bottomRight(638, 478, 2, 2);
  if (!topLeft.grab(display) || !bottomRight.grab(display)) return false;
  return magenta(topLeft.at(0, 0)) && magenta(topLeft.at(1, 1)) &&
         magenta(bottomRight.at(638, 478)) && magenta(bottomRight.at(639, 479));
}

// Polls every millisecond until `shows` holds or `deadline` passes.
template <typename Predicate>
bool waitFor(Predicate shows, double deadline) {
  while (now() < deadline) {
    if (shows()) return true;
    usleep(1000);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || (std::string(argv[1]) != "game" && std::string(argv[1]) != "floor")) {
    std::fprintf(stderr, "usage: first_frame game|floor SECONDS PROGRAM [ARGS...]\n");
    return 2;
  }
  const bool game = std::string(argv[1]) == "game";
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "first_frame: cannot open the display\n");
    return 2;
  }
  const double started = now();
  const double deadline = started + std::atof(argv[2]);
  pid_t child = fork();
  if (child == 0) {
    execvp(argv[3], argv + 3);
    std::perror("first_frame: exec");
    _exit(127);
  }
  bool seen;
  if (game) {
    seen = waitFor([&] { return showsGrid(display); }, deadline);
    if (seen) {
      std::printf("grid %.3f\n", now() - started);
      // The banner's first letter comes over the grid there in the title's
      // first frame, and the grid goes in its second.
      Area grid(140, 56, 48, 32), later(140, 56, 48, 32);
      grid.grab(display);
      seen = waitFor([&] { return later.grab(display) && !later.sameAs(grid); }, deadline);
    }
  } else {
    seen = waitFor([&] { return showsFloor(display); }, deadline);
  }
  if (seen) std::printf("first frame %.3f\n", now() - started);
  std::fflush(stdout);
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  XCloseDisplay(display);
  return seen ? 0 : 1;
}
