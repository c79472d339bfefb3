// Control of the headless platform double, for the tests.
//
// The double runs the real game code without a display or devices: a virtual
// clock in which rest() advances time and fires every installed timer
// callback at its exact period; a wait for a flag advances to the next timer
// event; presented frames are recorded; mouse and keys are set by the test;
// sample plays and stops are recorded; audio streams hand out buffers as
// virtual time consumes them and keep the PCM written into them.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace headless {

// Timer ticks of the game library per second (the unit of installInt periods).
constexpr int64_t kTicksPerSecond = TIMERS_PER_SECOND;

// Thrown when virtual time passes the limit set by setTimeLimit, so a test
// whose game never ends fails instead of hanging.
struct TimeLimitExceeded : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Thrown where the real program would end on the spot, skipping everything
// between (a lost display); carries the exit code it would end with.
struct ProgramEnded {
  int exitCode;
  explicit ProgramEnded(int code) : exitCode(code) {}
};

// A picture that reached the screen.
struct Frame {
  int64_t ticks = 0;     // virtual time of the copy to the screen
  uint64_t hash = 0;     // hash of the whole logical picture on the screen
  bool vsynced = false;  // a retrace wait came since the previous frame
  // The logical picture's size, and how the display laid it out.
  int width = 0, height = 0;
  DisplayLayout layout;
  // Rows of the picture that the present sent; the screen kept the others
  // from the frame before.
  int rowsSent = 0;
  // 16-bit pixels of the logical picture on the screen after the copy, row
  // by row; kept for the newest frames only.
  std::shared_ptr<const std::vector<uint16_t>> pixels;

  double seconds() const { return double(ticks) / kTicksPerSecond; }
  // The 16-bit colour of logical pixel (x, y); -1 when the picture was not
  // kept.
  int logicalPixel(int x, int y) const;
};

struct SoundEvent {
  enum Kind { Play, Stop };
  int64_t ticks = 0;
  Kind kind = Play;
  std::string name;  // the sample's file path
  bool loop = false;
};

// Forgets everything: time 0, no timers, no frames, input at rest, pointer at
// (0, 0), default mouse range, no scheduled actions, no time limit.
void reset();

// ---- Clock -------------------------------------------------------------------
int64_t nowTicks();
double nowSeconds();
// Runs `action` when virtual time reaches `seconds` (before the timers due
// at the same moment).
void at(double seconds, std::function<void()> action);
// Virtual time after which the clock throws TimeLimitExceeded; 0 for none.
void setTimeLimit(double seconds);
// Advances the clock by `ms` as a rest() of the game would.
void advance(unsigned ms);
// Number of installed timer callbacks, and whether a given one is installed
// for a given object.
int installedTimerCount();
bool timerInstalled(platform::TimerCallback callback, const void* param);

// ---- Screen ------------------------------------------------------------------
const std::vector<Frame>& frames();
// How many of the newest frames keep their picture (default 64). With 0, no
// frame has a picture or a hash: a long run then pays only for the game.
void setKeptPictures(int count);
// Called after every frame that reaches the screen.
void onPresent(std::function<void(const Frame&)> hook);
bool graphicsModeSet();
// Makes the next attempts to set the graphics mode fail.
void failGraphicsMode(bool fail);
// The desktop the double offers (default: a 640x480 screen, all of it work
// area). A display already shown full screen is laid out afresh on it.
void setDesktop(const platform::Desktop& desktop);
// Whether a display is shown, its mode and the scale asked for a window.
bool displayShown();
int windowScaleAsked();
const std::string& windowTitle();
// The window's name and class, and the length of its icon's numbers.
const std::string& windowName();
const std::string& windowClass();
size_t windowIconLength();
// Whether the pointer is kept inside the window now.
bool pointerConfined();
// Messages shown to the player, in order.
const std::vector<std::string>& messages();
int vsyncCount();

// ---- Input -------------------------------------------------------------------
// Puts the pointer on logical pixel (x, y), as a hand moving it there: the
// travel in window pixels counts towards the swing.
void setMouse(int x, int y);
// Puts the pointer on window pixel (x, y), within the window, as a hand
// moving it there.
void setPointerPixel(int x, int y);
// Where the pointer is, in window pixels.
int pointerPixelX();
int pointerPixelY();
// A press of Alt+Enter or F11, for takeDisplaySwitch.
void pressDisplaySwitch();
// The window manager's close, as its close button or Alt+F4 sends it.
void requestClose();
// The window gains or loses the keyboard focus (it has it at first); losing
// it lets the pointer go at once, as the X server does.
void setFocus(bool focused);
void setMouseButtons(int buttons);
void setKey(int scancode, bool down);
// Where the game last placed the pointer itself, or (-1, -1).
int lastPositionedX();
int lastPositionedY();

// ---- Sound -------------------------------------------------------------------
const std::vector<SoundEvent>& soundEvents();
// Whether the double pretends to have a sound device (default true).
void setSoundDevice(bool present);

struct StreamRecord {
  int length = 0;  // samples per channel in one buffer
  int bits = 0;
  bool stereo = false;
  int frequency = 0;
  // Buffers in each half of the library's sample (1 or more, as the library
  // makes them); the driver holds two halves queued.
  int fragments = 1;
  // Moments at which the game asked for a buffer, and those at which it
  // found the driver had already played everything it was given.
  int feeds = 0;
  int lateFeeds = 0;
  int64_t startTicks = 0;
  int64_t stopTicks = -1;
  std::vector<uint8_t> pcm;  // every buffer handed back, in order
};
// Every audio stream played since reset, in order of starting.
const std::vector<StreamRecord>& streams();
// Makes the next start of an audio stream fail, as when no voice is left.
void failNextAudioStream();

// ---- Leaving ------------------------------------------------------------------
// What the real signal handler does on a signal of platform::kQuitSignals:
// records the quit; the first signal is the one that counts. From then on
// rest() and waitUntil() return at once. Any other signal ends the program
// on the spot, as the library's handler or the system would: ProgramEnded
// is thrown with 128 + its number.
void sendQuitSignal(int number);
// What the real program does when the X connection is lost, at any moment
// from platform::initLibrary to platform::exitLibrary, in the start-up as in
// play: runs the hook given to platform::onLostDisplay if one is set, then
// throws ProgramEnded with platform::kLostDisplayExitCode. Does nothing when
// the library is not started.
void loseDisplay();
// Whether a hook is set with platform::onLostDisplay.
bool lostDisplayHookSet();

}  // namespace headless
