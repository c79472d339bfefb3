// The platform on the real game library: a full-screen window under X, the
// library's timer thread, its mouse, keyboard and sound drivers.
#include "platform/platform.h"
#include "platform/screen_size.h"

#include <X11/XKBlib.h>
#include <alsa/asoundlib.h>
#include <xalleg.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform {

namespace {

bool sound_installed = false;
// Whether the screen holds a picture that showOnScreen sent since the mode
// was set; until then the whole picture is sent.
bool onScreen = false;

// Waking the main thread from the timer thread. The waiter checks its flag
// under the mutex and the waker takes the mutex before notifying, so a wake
// that comes between the check and the wait cannot be lost.
std::mutex wait_mutex;
std::condition_variable wait_signal;

// The window shows each logical pixel as a kScale x kScale block.
constexpr int kScale = kScreenScale;

// The sound library reports a missing sound card on stderr; the game just
// runs silent then, so there is nothing to tell the player.
void quietSoundLibrary(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void initLibrary() { allegro_init(); }

void exitLibrary() { allegro_exit(); }

void setWindowTitle(const char* title) { set_window_title(title); }

void installTimer() { install_timer(); }

void removeTimer() { remove_timer(); }

void reserveVoices(int digital, int midi) { reserve_voices(digital, midi); }

void installSound() {
  snd_lib_error_set_handler(quietSoundLibrary);
  sound_installed = install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr) == 0;
  // A machine with a sound card but no MIDI device still deserves its sound.
  if (!sound_installed) sound_installed = install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) == 0;
}

void removeSound() {
  remove_sound();
  sound_installed = false;
}

bool setFullscreenMode() {
  onScreen = false;
  return set_gfx_mode(GFX_AUTODETECT_FULLSCREEN, kWindowWidth, kWindowHeight, 0, 0) == 0;
}

bool graphicsModeSet() { return screen != nullptr; }

void setTextMode() { set_gfx_mode(GFX_TEXT, 0, 0, 0, 0); }

void showMessage(const std::string& text) { allegro_message("%s", text.c_str()); }

// Under X there is no retrace to wait for: the library's stand-in polls a
// software counter in 1 ms sleeps, which costs a steady share of a core and
// only delays the frame. What matters there is that the X server has shown
// the previous frame before the next one is sent, which XSync waits for.
// Other drivers get the library's real retrace wait.
void vsync() {
  if (system_driver && system_driver->id == SYSTEM_XWINDOWS && _xwin.display) {
    XLOCK();
    XSync(_xwin.display, False);
    XUNLOCK();
  } else {
    ::vsync();
  }
}

void acquireScreen() { acquire_screen(); }

void releaseScreen() { release_screen(); }

// Only the rows that changed since the last frame are sent: the library
// converts every row it copies to the X server's pixel format, and in most
// frames much of the picture stands still. The library keeps the window's
// content itself, so rows not sent stay as they were.
void showOnScreen(BITMAP* picture) {
  static std::vector<uint16_t> shown;
  const size_t rowPixels = size_t(picture->w);
  if (shown.size() != rowPixels * picture->h || !onScreen) {
    shown.assign(rowPixels * picture->h, 0);
    blit(picture, screen, 0, 0, 0, 0, picture->w, picture->h);
    for (int y = 0; y < picture->h; ++y)
      std::memcpy(&shown[rowPixels * y], picture->line[y], rowPixels * 2);
    onScreen = true;
    return;
  }
  int y = 0;
  while (y < picture->h) {
    if (std::memcmp(&shown[rowPixels * y], picture->line[y], rowPixels * 2) == 0) {
      ++y;
      continue;
    }
    int first = y;
    for (; y < picture->h && std::memcmp(&shown[rowPixels * y], picture->line[y], rowPixels * 2);
         ++y)
      std::memcpy(&shown[rowPixels * y], picture->line[y], rowPixels * 2);
    blit(picture, screen, 0, first, 0, first, picture->w, y - first);
  }
}

void installInt(TimerCallback callback, long period) { install_int_ex(callback, period); }

void removeInt(TimerCallback callback) { remove_int(callback); }

void rest(unsigned ms) { ::rest(ms); }

void waitUntil(const std::atomic<bool>& flag) {
  std::unique_lock<std::mutex> lock(wait_mutex);
  // The timeout only guards against a timer that was removed meanwhile; the
  // wake normally comes from the timer callback.
  while (!flag.load()) wait_signal.wait_for(lock, std::chrono::milliseconds(50));
}

void wakeWaiters() {
  { std::lock_guard<std::mutex> lock(wait_mutex); }
  wait_signal.notify_all();
}

// ---- Input -------------------------------------------------------------------
//
// The library reads X's input on a thread of its own. Polling it (poll_mouse,
// poll_keyboard) would switch it into a mode where the state changes only at
// the poll, so a press and release between two polls, a quick tap of a key or
// a touchpad, would never be seen. Drivers that read their input themselves
// are left to it; their callbacks, on that thread, count every press as it
// comes and follow every move of the pointer.

namespace {

// What the input thread has seen since the game last asked. Guarded by
// input_mutex, which is never held while the library's own lock is taken,
// so the two threads cannot wait on each other.
struct InputSeen {
  // The pointer's travel in window pixels, and where it was last seen.
  long travelX = 0, travelY = 0;
  int lastX = 0, lastY = 0;
  bool lastKnown = false;
  // The game has put the pointer at (warpX, warpY) and the move there has
  // not come back yet. Moves the player made before it still arrive first,
  // and count; the jump onto the target itself is no travel.
  bool warpPending = false;
  int warpX = 0, warpY = 0;
  std::chrono::steady_clock::time_point warpAt;
  int leftPresses = 0;
  int keyPresses[KEY_MAX] = {};
  bool keyHeld[KEY_MAX] = {};
};

std::mutex input_mutex;
InputSeen input;

// A warp that lands exactly where the pointer already was brings no move
// back; after this long it is no longer waited for.
constexpr auto kWarpWait = std::chrono::milliseconds(100);

void pointerMoved(int flags) {
  std::lock_guard<std::mutex> lock(input_mutex);
  if (flags & MOUSE_FLAG_MOVE) {
    int x = mouse_x, y = mouse_y;
    if (input.warpPending && std::chrono::steady_clock::now() - input.warpAt > kWarpWait)
      input.warpPending = false;
    if (input.warpPending && x == input.warpX && y == input.warpY) {
      input.warpPending = false;
    } else if (input.lastKnown) {
      input.travelX += x - input.lastX;
      input.travelY += y - input.lastY;
    }
    input.lastX = x;
    input.lastY = y;
    input.lastKnown = true;
  }
  if (flags & MOUSE_FLAG_LEFT_DOWN) ++input.leftPresses;
}

// Held keys repeat their presses under X; only a key that was up counts.
void keyChanged(int scancode) {
  int code = scancode & 0x7F;
  bool down = !(scancode & 0x80);
  std::lock_guard<std::mutex> lock(input_mutex);
  if (down && !input.keyHeld[code]) ++input.keyPresses[code];
  input.keyHeld[code] = down;
}

bool underX() { return system_driver && system_driver->id == SYSTEM_XWINDOWS && _xwin.display; }

// Takes the whole window pixels of `travel` as logical pixels and leaves the
// remainder for the next time, so that no pixel is lost or counted twice.
int takeLogical(long& travel) {
  long whole = travel / kScale;
  travel -= whole * kScale;
  return int(whole);
}

}  // namespace

void installMouse() {
  install_mouse();
  {
    std::lock_guard<std::mutex> lock(input_mutex);
    input = InputSeen{};
  }
  mouse_callback = pointerMoved;
}

void removeMouse() {
  mouse_callback = nullptr;
  remove_mouse();
}

void pollMouse() {
  if (mouse_driver && mouse_driver->poll) poll_mouse();
}

// The X pointer is absolute: the library reports window pixels. Its range is
// therefore the whole window, and the game reads half of it, so that the
// cursor the game draws sits under the player's pointer.
int mouseX() { return mouse_x / kScale; }

int mouseY() { return mouse_y / kScale; }

int mouseButtons() { return mouse_b; }

int takeLeftPresses() {
  std::lock_guard<std::mutex> lock(input_mutex);
  int presses = input.leftPresses;
  input.leftPresses = 0;
  return presses;
}

void takePointerTravel(int& dx, int& dy) {
  std::lock_guard<std::mutex> lock(input_mutex);
  dx = takeLogical(input.travelX);
  dy = takeLogical(input.travelY);
}

// The library's own placing of the pointer moves only its idea of it, not
// the X pointer, which then pulls it back at the next move. The X pointer is
// moved here instead, and the library follows it when the move comes back.
void positionMouse(int x, int y) {
  const int windowX = x * kScale, windowY = y * kScale;
  if (!underX()) {
    position_mouse(windowX, windowY);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(input_mutex);
    input.warpPending = true;
    input.warpX = windowX;
    input.warpY = windowY;
    input.warpAt = std::chrono::steady_clock::now();
  }
  XLOCK();
  XWarpPointer(_xwin.display, None, _xwin.window, 0, 0, 0, 0, windowX, windowY);
  XFlush(_xwin.display);
  XUNLOCK();
}

void setMouseRange(int x1, int y1, int x2, int y2) {
  set_mouse_range(x1 * kScale, y1 * kScale, x2 * kScale + kScale - 1, y2 * kScale + kScale - 1);
}

void installKeyboard() {
  install_keyboard();
  {
    std::lock_guard<std::mutex> lock(input_mutex);
    std::fill(std::begin(input.keyPresses), std::end(input.keyPresses), 0);
    std::fill(std::begin(input.keyHeld), std::end(input.keyHeld), false);
  }
  keyboard_lowlevel_callback = keyChanged;
  // Without this X sends a held key as a release and a press over and over.
  if (underX()) {
    XLOCK();
    XkbSetDetectableAutoRepeat(_xwin.display, True, nullptr);
    XUNLOCK();
  }
}

void pollKeyboard() {
  if (keyboard_driver && keyboard_driver->poll) poll_keyboard();
}

bool keyDown(int scancode) { return key[scancode] != 0; }

bool takeKeyPress(int scancode) {
  std::lock_guard<std::mutex> lock(input_mutex);
  if (input.keyPresses[scancode] == 0) return false;
  --input.keyPresses[scancode];
  return true;
}

SAMPLE* loadSample(const char* path) { return load_sample(path); }

void destroySample(SAMPLE* sample) {
  if (sample) destroy_sample(sample);
}

void playSample(SAMPLE* sample, int volume, int pan, int frequency, bool loop) {
  if (sound_installed && sample) play_sample(sample, volume, pan, frequency, loop ? 1 : 0);
}

void stopSample(SAMPLE* sample) {
  if (sound_installed && sample) stop_sample(sample);
}

AUDIOSTREAM* playAudioStream(int length, int bits, bool stereo, int frequency, int volume,
                             int pan) {
  if (!sound_installed) return nullptr;
  return play_audio_stream(length, bits, stereo ? 1 : 0, frequency, volume, pan);
}

void* getAudioStreamBuffer(AUDIOSTREAM* stream) { return get_audio_stream_buffer(stream); }

void freeAudioStreamBuffer(AUDIOSTREAM* stream) { free_audio_stream_buffer(stream); }

void stopAudioStream(AUDIOSTREAM* stream) {
  if (stream) stop_audio_stream(stream);
}

}  // namespace platform
