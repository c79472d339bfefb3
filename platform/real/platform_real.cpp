// The platform on the real game library: the game's window under X (sized
// and drawn by platform/real/x_window.*), the library's timer thread, its
// mouse, keyboard and sound drivers.
#include "platform/message_box.h"
#include "platform/platform.h"
#include "platform/real/x_window.h"
#include "platform/screen_size.h"

#include <X11/XKBlib.h>
#include <alsa/asoundlib.h>
#include <xalleg.h>

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <vector>

namespace platform {

namespace {

bool sound_installed = false;

// Waking the main thread from the timer thread. The waiter checks its flag
// under the mutex and the waker takes the mutex before notifying, so a wake
// that comes between the check and the wait cannot be lost.
std::mutex wait_mutex;
std::condition_variable wait_signal;

// The sound library reports a missing sound card on stderr; the game just
// runs silent then, so there is nothing to tell the player.
void quietSoundLibrary(const char*, int, const char*, int, const char*, ...) {}

bool underX() { return system_driver && system_driver->id == SYSTEM_XWINDOWS; }

// The library's connection to the X display, or null without one.
Display* xDisplay() { return underX() ? _xwin.display : nullptr; }

// Blocks this big and over are mapped each on its own: the C library's own
// starting threshold.
constexpr int kOwnMappingFrom = 128 * 1024;

// The game's large blocks (a picture as it is decoded, a tune's file) come
// and go only when the mode changes, a few at a time, never in a frame. Left
// to itself, the C library raises its threshold to the largest mapped block
// freed so far, the day's tune of 750 kB, and then keeps up to twice that
// free at the top of the heap: from the first day on, the tunes and pictures
// are carved out of the heap, and the room they leave behind stays resident
// while the title shows. With the threshold fixed, each such block goes back to the
// system the moment it is freed, for a few system calls at a change of mode.
void keepLargeBlocksOutOfTheHeap() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
#endif
}

// Defined below, where quits and a lost display are handled.
void watchForALostConnection();
void ignoreBrokenPipes();

}  // namespace

// Without an X display the library's only system driver fails to start and
// leaves no driver at all, which the next call into the library dereferences.
// The bare system driver has no display, keyboard, timer or sound, so the
// start-up goes on and fails, with its message, where it needs the display.
// A lost display is watched for from before the library opens its
// connection to X: lost during the start-up, as the pictures are checked,
// it would otherwise end the program through Xlib's own handler, or hang it
// in the library's exit handlers.
void initLibrary() {
  keepLargeBlocksOutOfTheHeap();
  watchForALostConnection();
  if (allegro_init() != 0) install_allegro(SYSTEM_NONE, &errno, atexit);
  ignoreBrokenPipes();
}

void exitLibrary() {
  x11::close();
  allegro_exit();
}

void setWindowTitle(const char* title) { set_window_title(title); }

// The bare system driver has no timer, and the library's install_timer calls
// through the missing driver.
void installTimer() {
  if (system_driver && system_driver->id != SYSTEM_NONE) install_timer();
}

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

bool readDesktop(Desktop& desktop) { return underX() && x11::readDesktop(desktop); }

// ---- The window among the desktop's -------------------------------------------

namespace {

std::atomic<bool> close_requested{false};

// Called by the library's input thread when the window manager asks the
// window to close.
void onCloseButton() {
  close_requested = true;
  wakeWaiters();
}

}  // namespace

void setWindowClass(const char* name, const char* className) {
  if (underX()) x11::setClass(name, className);
}

void setWindowIcon(const std::uint32_t* icon, std::size_t length) {
  if (underX()) x11::setIcon(icon, length);
}

bool takeCloseRequest() { return close_requested.exchange(false); }

bool hasFocus() { return x11::focused(); }

void confinePointer(bool confined) { x11::confinePointer(confined); }

// The library's window is opened at the picture's own size, so that its
// screen, which the game never draws into, costs no more than that; the
// window module then sizes the window and scales the picture onto it.
bool showDisplay(DisplayMode mode, int windowScale) {
  if (!x11::isOpen()) {
    if (!underX()) return false;
    x11::prepare(mode, windowScale);
    if (set_gfx_mode(GFX_XWINDOWS, kScreenWidth, kScreenHeight, 0, 0) != 0) return false;
    if (!x11::open()) {
      set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
      return false;
    }
    set_close_button_callback(onCloseButton);
  }
  x11::show(mode, windowScale);
  return true;
}

DisplayMode displayMode() { return x11::mode(); }

DisplayLayout displayLayout() { return x11::layout(); }

bool graphicsModeSet() { return screen != nullptr; }

void setTextMode() {
  x11::close();
  set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
}

// Under X the library shows a message box, which cuts a long line at its
// edge: the lines are broken to fit the box on this screen first. Without
// X, the library would print to standard output with no line end; an error
// belongs on standard error, as a line.
void showMessage(const std::string& text) {
  if (!underX()) {
    std::fprintf(stderr, "%s\n", text.c_str());
    return;
  }
  Desktop desktop;
  const int screenWidth = readDesktop(desktop) ? desktop.width : 2 * kScreenWidth;
  allegro_message("%s", wrapMessage(text, messageBoxColumns(screenWidth)).c_str());
}

// Under X there is no retrace to wait for: the library's stand-in polls a
// software counter in 1 ms sleeps, which costs a steady share of a core and
// only delays the frame. What matters there is that the X server has shown
// the previous frame before the next one is sent, which XSync waits for.
void vsync() { x11::waitShown(); }

// Only the rows that changed since the last frame are sent, at the
// picture's own size; the X server scales them onto the window.
void showOnScreen(BITMAP* picture, const std::vector<bool>& changed) {
  x11::present(picture, changed);
}

void installInt(TimerCallback callback, void* param, long period) {
  install_param_int_ex(callback, param, period);
}

void removeInt(TimerCallback callback, void* param) { remove_param_int(callback, param); }

bool waitUntil(const std::atomic<bool>& flag) {
  std::unique_lock<std::mutex> lock(wait_mutex);
  // The timeout guards against a timer that was removed meanwhile, and it is
  // what notices a quit signal, which cannot notify a condition variable; the
  // wake normally comes from the timer callback.
  for (;;) {
    if (quitRequested()) return false;
    if (flag.load()) return true;
    wait_signal.wait_for(lock, std::chrono::milliseconds(50));
  }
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

// What the input thread has seen of the mouse since the game last asked.
struct PointerSeen {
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
};

// And of the keyboard.
struct KeysSeen {
  int presses[KEY_MAX] = {};
  bool held[KEY_MAX] = {};
  // Presses of Alt+Enter and F11 not taken yet.
  int displaySwitches = 0;
};

// Both are guarded by input_mutex, which is never held while the library's
// own lock is taken, so the two threads cannot wait on each other.
std::mutex input_mutex;
PointerSeen pointer;
KeysSeen keys;

// A warp that lands exactly where the pointer already was brings no move
// back; after this long it is no longer waited for. It must outlast a busy
// X server: one that serves a large request meanwhile (another program
// reading a full-HD screen back) sends the warp's move back well over
// 100 ms later, and a move taken for the player's would be a jump of the
// pointer back to the centre of the swing, enough to throw by itself.
constexpr auto kWarpWait = std::chrono::milliseconds(1000);

void pointerMoved(int flags) {
  std::lock_guard<std::mutex> lock(input_mutex);
  if (flags & MOUSE_FLAG_MOVE) {
    int x = mouse_x, y = mouse_y;
    if (pointer.warpPending && std::chrono::steady_clock::now() - pointer.warpAt > kWarpWait)
      pointer.warpPending = false;
    if (pointer.warpPending && x == pointer.warpX && y == pointer.warpY) {
      pointer.warpPending = false;
    } else if (pointer.lastKnown) {
      pointer.travelX += x - pointer.lastX;
      pointer.travelY += y - pointer.lastY;
    }
    pointer.lastX = x;
    pointer.lastY = y;
    pointer.lastKnown = true;
  }
  if (flags & MOUSE_FLAG_LEFT_DOWN) ++pointer.leftPresses;
}

// Held keys repeat their presses under X; only a key that was up counts.
// Enter with either Alt held, or F11, asks to switch the display.
void keyChanged(int scancode) {
  int code = scancode & 0x7F;
  bool down = !(scancode & 0x80);
  std::lock_guard<std::mutex> lock(input_mutex);
  if (down && !keys.held[code]) {
    ++keys.presses[code];
    const bool altHeld = keys.held[KEY_ALT] || keys.held[KEY_ALTGR];
    if (code == KEY_F11 || ((code == KEY_ENTER || code == KEY_ENTER_PAD) && altHeld))
      ++keys.displaySwitches;
  }
  keys.held[code] = down;
}

// Takes the whole swing units of `travel` (window pixels) and leaves the
// remainder for the next time, so that no pixel is lost or counted twice.
int takeSwingUnits(long& travel) {
  long whole = travel / kSwingPixels;
  travel -= whole * kSwingPixels;
  return int(whole);
}

// The logical range the game keeps its pointer in.
int range_x1 = 0, range_y1 = 0, range_x2 = kScreenWidth - 1, range_y2 = kScreenHeight - 1;

}  // namespace

void installMouse() {
  install_mouse();
  {
    std::lock_guard<std::mutex> lock(input_mutex);
    pointer = PointerSeen{};
  }
  mouse_callback = pointerMoved;
}

void removeMouse() {
  mouse_callback = nullptr;
  remove_mouse();
}

// The library reads X's events on its own thread every 10 ms or so, and a
// hand's mouse reports every 8: moves that have reached the game by the
// poll but wait for that thread would count in the next frame, and a
// swing's two frames would hold three reports or five by chance. They are
// taken here, at the poll, so that each frame holds what came before it.
void pollMouse() {
  if (_xwin.display) _xwin_handle_input();
  if (mouse_driver && mouse_driver->poll) poll_mouse();
}

// The X pointer is absolute: the library reports window pixels, and the
// display's layout gives the logical pixel under them, so that the cursor
// the game draws sits under the player's pointer.
int mouseX() { return logicalX(x11::layout(), mouse_x); }

int mouseY() { return logicalY(x11::layout(), mouse_y); }

int mouseButtons() { return mouse_b; }

int takeLeftPresses() {
  std::lock_guard<std::mutex> lock(input_mutex);
  int presses = pointer.leftPresses;
  pointer.leftPresses = 0;
  return presses;
}

void takePointerTravel(int& dx, int& dy) {
  std::lock_guard<std::mutex> lock(input_mutex);
  dx = takeSwingUnits(pointer.travelX);
  dy = takeSwingUnits(pointer.travelY);
}

// The library's own placing of the pointer moves only its idea of it, not
// the X pointer, which then pulls it back at the next move. The X pointer is
// moved here instead, and the library follows it when the move comes back.
void positionMouse(int x, int y) {
  const DisplayLayout layout = x11::layout();
  const int toX = windowX(layout, std::clamp(x, range_x1, range_x2));
  const int toY = windowY(layout, std::clamp(y, range_y1, range_y2));
  Display* display = xDisplay();
  if (!display) {
    position_mouse(toX, toY);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(input_mutex);
    pointer.warpPending = true;
    pointer.warpX = toX;
    pointer.warpY = toY;
    pointer.warpAt = std::chrono::steady_clock::now();
  }
  XLOCK();
  XWarpPointer(display, None, _xwin.window, 0, 0, 0, 0, toX, toY);
  XFlush(display);
  XUNLOCK();
}

// The library keeps its pointer anywhere in the window, the black bars
// included, which read as the picture's nearest edge; the game's range is
// kept for its own placing of the pointer.
void setMouseRange(int x1, int y1, int x2, int y2) {
  range_x1 = x1;
  range_y1 = y1;
  range_x2 = x2;
  range_y2 = y2;
  const DisplayLayout layout = x11::layout();
  set_mouse_range(0, 0, layout.width - 1, layout.height - 1);
}

void installKeyboard() {
  install_keyboard();
  {
    std::lock_guard<std::mutex> lock(input_mutex);
    keys = KeysSeen{};
  }
  keyboard_lowlevel_callback = keyChanged;
  // Without this X sends a held key as a release and a press over and over.
  if (Display* display = xDisplay()) {
    XLOCK();
    XkbSetDetectableAutoRepeat(display, True, nullptr);
    XUNLOCK();
  }
}

void pollKeyboard() {
  if (keyboard_driver && keyboard_driver->poll) poll_keyboard();
}

bool keyDown(int scancode) { return key[scancode] != 0; }

bool takeDisplaySwitch() {
  std::lock_guard<std::mutex> lock(input_mutex);
  if (keys.displaySwitches == 0) return false;
  --keys.displaySwitches;
  return true;
}

bool takeKeyPress(int scancode) {
  std::lock_guard<std::mutex> lock(input_mutex);
  if (keys.presses[scancode] == 0) return false;
  --keys.presses[scancode];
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

// ---- Quitting and losing the display ----------------------------------------

namespace {

// The signal that asked to quit, or 0. Written by the signal handler, so it
// has to be lock-free.
std::atomic<int> quit_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");
// A pipe the signal handler writes one byte into: rest() waits on its read
// end, so a signal cuts a long rest short at once. Nothing ever reads it.
int quit_pipe[2] = {-1, -1};

// Only async-signal-safe work here: the flag, and a write to the pipe.
void onQuitSignal(int number) {
  int saved = errno;
  int none = 0;
  quit_signal.compare_exchange_strong(none, number);
  if (quit_pipe[1] >= 0) {
    char byte = 0;
    ssize_t ignored = ::write(quit_pipe[1], &byte, 1);
    (void)ignored;
  }
  errno = saved;
}

// The hook and what it is given. The context is set before the hook and the
// hook cleared before the context, so the hook never runs with a stale one.
std::atomic<LostDisplayHook> lost_display_hook{nullptr};
std::atomic<void*> lost_display_context{nullptr};
std::atomic<bool> display_lost{false};

// Xlib calls this on the thread whose call found the connection gone, from
// the library's start on: the main thread in a step of the start-up, a
// present or a retrace wait, or the library's input thread. Either holds
// the library's display lock meanwhile, and Xlib would call exit() on
// return, whose handlers (the library's among them) then wait for that lock
// forever. So the hook, when the game has set one, saves, which takes no
// lock of the library's or the display's, and the program ends here with
// _exit.
int onLostConnection(Display*) {
  // Should both threads find it out, the first one ends the program.
  if (display_lost.exchange(true))
    for (;;) ::pause();
  if (LostDisplayHook hook = lost_display_hook.load()) hook(lost_display_context.load());
  static const char line[] = "Gizzwick: lost the connection to the X display; quitting.\n";
  ssize_t ignored = ::write(STDERR_FILENO, line, sizeof line - 1);
  (void)ignored;
  ::_exit(kLostDisplayExitCode);
}

// For every connection to X the program makes, the library's and the
// window module's; without one it is never called.
void watchForALostConnection() { XSetIOErrorHandler(onLostConnection); }

// A write to a server that is gone would otherwise end the program by
// SIGPIPE before Xlib reports the lost connection. Set once the library has
// put its own signal handlers in place.
void ignoreBrokenPipes() {
  if (underX()) ::signal(SIGPIPE, SIG_IGN);
}

}  // namespace

void catchQuitSignals() {
  if (quit_pipe[0] < 0 && ::pipe2(quit_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
    quit_pipe[0] = quit_pipe[1] = -1;
  struct sigaction action = {};
  action.sa_handler = onQuitSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted reads and writes of files go on; rest() notices the signal
  // through the pipe and waitUntil() through its timeout.
  action.sa_flags = SA_RESTART;
  for (int number : kQuitSignals) ::sigaction(number, &action, nullptr);
}

bool quitRequested() { return quit_signal.load() != 0; }

int quitSignal() { return quit_signal.load(); }

void onLostDisplay(LostDisplayHook hook, void* context) {
  lost_display_hook = nullptr;
  lost_display_context = context;
  lost_display_hook = hook;
}

// The pipe makes a quit signal end the rest at once; without the pipe (it
// could not be made) the rest runs to its end, as the library's would.
void rest(unsigned ms) {
  if (quitRequested()) return;
  if (quit_pipe[0] < 0 || ms == 0) {
    ::rest(ms);
    return;
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0 || quitRequested()) return;
    pollfd wake = {quit_pipe[0], POLLIN, 0};
    if (::poll(&wake, 1, int(left)) > 0) return;
  }
}

}  // namespace platform
