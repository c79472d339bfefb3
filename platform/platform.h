// The game's only door to time, devices and the real screen.
//
// Everything here has two implementations chosen at link time: the real one
// on the game library (platform/real), and a headless double with a virtual
// clock for the tests (platform/headless). Drawing on memory bitmaps does not
// come through here; it calls the library directly and works in both.
//
// Coordinates are always logical: the game's picture of platform/screen_size.h.
// The real layer converts to and from the window at this edge.
#pragma once

#include <allegro.h>

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display_layout.h"

namespace platform {

// ---- Library lifetime -----------------------------------------------------

// Starts the game library. Without a display it starts the library without
// one, so that start-up goes on and fails where a display is needed. With
// one, a lost display ends the program from here on (see onLostDisplay).
// The double always starts it without a display.
void initLibrary();
// Shuts the game library down.
void exitLibrary();
void setWindowTitle(const char* title);
void installTimer();
void removeTimer();
void installKeyboard();
// Digital and MIDI voices to reserve before installSound.
void reserveVoices(int digital, int midi);
// Installs the sound driver if the machine has one; without one the game
// simply runs silent.
void installSound();
void removeSound();

// ---- Display --------------------------------------------------------------

enum class DisplayMode { Window, FullScreen };

// What the desktop offers: the whole screen, and the work area a window may
// take (the screen less the panels a desktop keeps there).
struct Desktop {
  int width = 0;
  int height = 0;
  int workWidth = 0;
  int workHeight = 0;
};

// The desktop of the display the game shows on; false without one.
bool readDesktop(Desktop& desktop);

// Shows the game's picture as asked, at the current colour depth. Full
// screen fills the desktop: the picture at the largest whole-number scale
// that fits, centred, black around it; the desktop's own resolution is never
// changed. A window shows the picture at `windowScale` and carries the
// game's title. The first successful call sets the graphics mode. A later call
// changes the display in place, at any moment: nothing else of the game is
// touched, and the pointer stays on the same logical pixel. Returns false
// when the display cannot be shown so.
bool showDisplay(DisplayMode mode, int windowScale);
// The mode last shown.
DisplayMode displayMode();
// Where the picture lies in the game's window now.
DisplayLayout displayLayout();
// Whether the player pressed Alt+Enter or F11 since the last call: the keys
// that switch between a window and full screen.
bool takeDisplaySwitch();
// True once a graphics mode is set.
bool graphicsModeSet();
// Leaves the graphics mode (before a message box after a failure).
void setTextMode();
// Shows a message to the player: a message box under X, its lines broken to
// fit the box (platform/message_box.h), or a line on standard error without
// X.
void showMessage(const std::string& text);
// Waits until the screen has shown the last picture sent.
void vsync();
// Shows the logical picture (kScreenWidth x kScreenHeight, 16-bit) as the
// display lays it out. `changed` holds a flag per row of it: the rows not
// flagged are the same as in the picture shown before and are not sent
// again. The first picture after a display is shown or changed is sent
// whole, whatever the flags say.
void showOnScreen(BITMAP* picture, const std::vector<bool>& changed);

// ---- The window among the desktop's ------------------------------------------

// The window's name and class for the window manager and the desktop, which
// match the window to the game's desktop entry by its class. Call before
// showDisplay, so that the window is known by them from its first showing.
void setWindowClass(const char* name, const char* className);
// The window's icon: `length` numbers holding each size in turn, its width,
// its height and then its pixels row by row, each 0xAARRGGBB. Call before
// showDisplay. The numbers must stay for as long as the window does.
void setWindowIcon(const std::uint32_t* icon, std::size_t length);
// Whether the window manager asked the game to close since the last call:
// the window's close button, Alt+F4, the desktop session ending.
bool takeCloseRequest();
// Whether the game's window has the keyboard focus. It has until the
// desktop says otherwise: before the window is shown, and with no window
// manager to give the focus, it counts as having it. A passing grab of the
// keyboard (Alt+Tab while it is held, a shortcut) does not take it.
bool hasFocus();
// Keeps the pointer inside the game's window while `confined` is asked for
// and the window has the focus, and lets it go otherwise, at once when the
// focus goes. Asked every frame; when the X server refuses (another program
// holds the pointer), the next frame tries again.
void confinePointer(bool confined);

// ---- Time -----------------------------------------------------------------

// A timer callback is handed the object it ticks for, so that a clock keeps
// its state in itself rather than in a global.
using TimerCallback = void (*)(void* param);
// Calls `callback` with `param` every `period` timer ticks (BPS_TO_TIMER
// units) on the timer thread. Installing the same pair again changes its
// period.
void installInt(TimerCallback callback, void* param, long period);
void removeInt(TimerCallback callback, void* param);
// Sleeps for `ms` milliseconds, or less once a quit is requested. Only the
// start-up waits this way; the game's loop waits for its frame tick.
void rest(unsigned ms);
// Blocks until `flag` is true and returns true, or returns false at once
// when a quit has been requested. Timer callbacks that set a flag someone
// may be waiting on call wakeWaiters() after setting it.
bool waitUntil(const std::atomic<bool>& flag);
void wakeWaiters();

// ---- Mouse (logical 320x240 pixels) ---------------------------------------
//
// The pointer is read and placed in logical pixels through the display's
// layout; its travel is counted in swing units of kSwingPixels window
// pixels, whatever the scale.

void installMouse();
void removeMouse();
// Brings the pointer and the buttons up to date where the driver needs it.
void pollMouse();
int mouseX();
int mouseY();
// Bit 0: left button down, bit 1: right, bit 2: middle.
int mouseButtons();
// Presses of the left button since the last call, however short each was.
int takeLeftPresses();
// The pointer's travel since the last call, in swing units: every move the
// player made, and nothing of the game's own placing of the pointer.
void takePointerTravel(int& dx, int& dy);
// Puts the pointer at (x, y); no travel.
void positionMouse(int x, int y);
void setMouseRange(int x1, int y1, int x2, int y2);

// ---- Keyboard --------------------------------------------------------------

// Brings the keys up to date where the driver needs it.
void pollKeyboard();
// Whether the key with this scancode (KEY_ESC, KEY_P, ...) is down.
bool keyDown(int scancode);
// Takes one press of the key made since the last presses were taken, however
// short it was; false when there is none left. A held key is one press.
bool takeKeyPress(int scancode);

// ---- Quitting and losing the display ----------------------------------------

// From here on SIGTERM, SIGINT, SIGHUP and SIGQUIT ask the game to quit
// instead of ending the program on the spot: the high scores would be lost,
// and the library's own handler can abort inside the display's lock. SIGQUIT
// is no exception: the player who sends it from the terminal wants the game
// gone, not a core dump, and the table is saved as for the others. The
// handler only records the signal and wakes the waits. Call after
// initLibrary, which installs the library's handlers that these replace.
void catchQuitSignals();
// The signals catchQuitSignals turns into a quit.
constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
// Whether a quit has been requested. From then on rest() and waitUntil()
// return at once, so that the main loop ends within the frame.
bool quitRequested();
// The signal that requested the quit, or 0.
int quitSignal();

// Run with `context` when the connection to the display is lost, on
// whichever thread found it out, just before the program ends. It must only
// save what would otherwise be lost: no drawing, no game library. Null for
// nothing to save.
using LostDisplayHook = void (*)(void* context);
void onLostDisplay(LostDisplayHook hook, void* context);
// Exit code of the program after a lost display. From the moment the library
// is started (initLibrary) to its end, in the start-up as in play, a lost
// display runs the hook if one is set, writes one line on standard error and
// ends the program without the library's exit handlers, which would wait
// forever for the lost connection.
constexpr int kLostDisplayExitCode = 3;

// ---- Samples ---------------------------------------------------------------

// Loads a WAV file; null if it cannot be read or decoded.
SAMPLE* loadSample(const char* path);
void destroySample(SAMPLE* sample);
void playSample(SAMPLE* sample, int volume, int pan, int frequency, bool loop);
void stopSample(SAMPLE* sample);

// ---- Audio streams -----------------------------------------------------------

// Starts a stream of `length` samples per buffer; null without a sound driver.
AUDIOSTREAM* playAudioStream(int length, int bits, bool stereo, int frequency, int volume, int pan);
// The next buffer to fill, or null while the driver has none free.
void* getAudioStreamBuffer(AUDIOSTREAM* stream);
void freeAudioStreamBuffer(AUDIOSTREAM* stream);
void stopAudioStream(AUDIOSTREAM* stream);

}  // namespace platform
