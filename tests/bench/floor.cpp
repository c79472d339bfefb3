// The least a program on the game's library can spend to show a moving
// 320x240 picture on a whole screen at 60 Hz, the library's plain way: the
// yardstick the game's own share of a core is measured against. It starts
// the same drivers the game starts (timer, sound, keyboard, mouse, a
// full-screen 16-bit mode of the screen's size), and each frame does only
// what no game can skip: draws a picture that changes in every row, waits
// as the game does for X to have shown the last frame, scales the picture
// to the largest whole scale that fits the screen, centred in a bitmap of
// the screen's size, sends all of it to the screen, and blocks on the
// library's timer until the next tick.
//
//   floor SECONDS [library|by-hand] [WIDTHxHEIGHT]
//
// "library" (the default) scales with the library's own stretch_blit: the
// least a program on this library spends, the yardstick for the game's
// target. "by-hand" doubles as the game's present once did, with a loop the
// compiler vectorises: a stricter yardstick at 640x480 (the only size it
// takes), which leaves the game nothing but its own drawing to spend. The
// screen is 640x480 unless WIDTHxHEIGHT says otherwise.
//
// Runs for SECONDS (or until SIGTERM) and exits 0. Its picture has a
// magenta frame two pixels wide around a pattern that scrolls, so that a
// program watching the screen knows the floor's first frame when it comes.
#include <allegro.h>
#include <xalleg.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

std::atomic<bool> tick{false};
std::atomic<bool> stop{false};
std::mutex wait_mutex;
std::condition_variable wait_signal;

// The game's frame clock: a flag and a wake, from the library's timer thread.
void onTick() {
  tick = true;
  { std::lock_guard<std::mutex> lock(wait_mutex); }
  wait_signal.notify_all();
}

void onStop(int) { stop = true; }

// The game's wait: a condition variable with a timeout that notices a stop.
void waitForTick() {
  std::unique_lock<std::mutex> lock(wait_mutex);
  while (!tick.load() && !stop.load()) wait_signal.wait_for(lock, std::chrono::milliseconds(50));
}

// Each 16-bit pixel as a pair in one 32-bit store, each row copied once more
// below itself: the cheapest doubling there is on this library's bitmaps,
// written as the game's is, so that the compiler vectorises it.
void doubleRow(const uint16_t* in, uint16_t* out, int width) {
  for (int x = 0; x < width; ++x) {
    uint32_t pair = in[x] * 0x10001u;
    std::memcpy(out + 2 * x, &pair, sizeof pair);
  }
}

void doubleSize(BITMAP* source, BITMAP* target) {
  for (int y = 0; y < source->h; ++y) {
    doubleRow(reinterpret_cast<const uint16_t*>(source->line[y]),
              reinterpret_cast<uint16_t*>(target->line[2 * y]), source->w);
    std::memcpy(target->line[2 * y + 1], target->line[2 * y], size_t(target->w) * 2);
  }
}

// A pattern that moves one pixel down a frame, so every row changes, inside
// the still magenta frame.
void drawFrame(BITMAP* target, const BITMAP* pattern, int t) {
  int s = t % pattern->h;
  blit(const_cast<BITMAP*>(pattern), target, 0, pattern->h - s, 0, 0, pattern->w, s);
  blit(const_cast<BITMAP*>(pattern), target, 0, 0, 0, s, pattern->w, pattern->h - s);
  int magenta = makecol(255, 0, 255);
  rect(target, 0, 0, target->w - 1, target->h - 1, magenta);
  rect(target, 1, 1, target->w - 2, target->h - 2, magenta);
}

}  // namespace

int main(int argc, char** argv) {
  const bool by_hand = argc >= 3 && std::strcmp(argv[2], "by-hand") == 0;
  int width = 640, height = 480;
  if (argc < 2 || argc > 4 || (argc >= 3 && !by_hand && std::strcmp(argv[2], "library") != 0) ||
      (argc == 4 && std::sscanf(argv[3], "%dx%d", &width, &height) != 2) ||
      (by_hand && (width != 640 || height != 480))) {
    std::fprintf(stderr, "usage: floor SECONDS [library|by-hand] [WIDTHxHEIGHT]\n");
    return 2;
  }
  const int scale = std::max(1, std::min(width / 320, height / 240));
  const int left = (width - 320 * scale) / 2, top = (height - 240 * scale) / 2;
  const int frames = std::atoi(argv[1]) * 60;
  if (allegro_init() != 0) return 1;
  std::signal(SIGTERM, onStop);
  std::signal(SIGINT, onStop);
  install_timer();
  reserve_voices(6, 1);
  if (install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr) != 0)
    install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr);
  install_keyboard();
  install_mouse();
  set_color_depth(16);
  if (set_gfx_mode(GFX_AUTODETECT_FULLSCREEN, width, height, 0, 0) != 0) {
    std::fprintf(stderr, "floor: no %dx%d mode: %s\n", width, height, allegro_error);
    return 1;
  }
  BITMAP* back = create_bitmap(320, 240);
  BITMAP* doubled = create_bitmap(width, height);
  clear_bitmap(doubled);
  BITMAP* pattern = create_bitmap(320, 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) putpixel(pattern, x, y, makecol(x * 4 / 5, y, (x ^ y) & 255));
  install_int_ex(onTick, BPS_TO_TIMER(60));
  for (int t = 0; t < frames && !stop.load(); ++t) {
    drawFrame(back, pattern, t);
    tick = false;
    XLOCK();
    XSync(_xwin.display, False);
    XUNLOCK();
    if (by_hand)
      doubleSize(back, doubled);
    else
      stretch_blit(back, doubled, 0, 0, 320, 240, left, top, 320 * scale, 240 * scale);
    blit(doubled, screen, 0, 0, 0, 0, width, height);
    clear_bitmap(back);
    waitForTick();
  }
  remove_int(onTick);
  destroy_bitmap(pattern);
  destroy_bitmap(doubled);
  destroy_bitmap(back);
  allegro_exit();
  return 0;
}
END_OF_MAIN()
