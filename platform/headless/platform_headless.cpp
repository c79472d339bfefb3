// The headless platform double: the game's code runs on a virtual clock with
// no display and no devices. See platform/headless.h for what a test controls.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <utility>

#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/screen_size.h"

namespace {

struct Timer {
  platform::TimerCallback callback;
  void* param;
  long period;
  int64_t next;
};

struct Action {
  int64_t when;
  std::function<void()> run;
};

struct Stream {
  AUDIOSTREAM* handle;
  size_t record;  // index into streams
  int64_t handedOut = 0;
  // Buffers the driver played while the game had none ready: after a late
  // feed the queue starts again from empty, as the library's does.
  int64_t skipped = 0;
  int64_t lastFeedTicks = -1;
  std::vector<uint8_t> buffer;
  bool bufferOut = false;
};

struct World {
  int64_t now = 0;
  int64_t limit = 0;
  std::vector<Timer> timers;
  std::vector<Action> actions;  // kept in order of time, then of scheduling

  std::vector<headless::Frame> frames;
  int keptPictures = 64;
  std::function<void(const headless::Frame&)> presentHook;
  // From initLibrary to exitLibrary: the time in which a display can be
  // lost.
  bool libraryStarted = false;
  bool modeSet = false;
  bool failMode = false;
  platform::Desktop desktop = {640, 480, 640, 480};
  platform::DisplayMode displayMode = platform::DisplayMode::FullScreen;
  int windowScale = 0;
  DisplayLayout layout;
  int displaySwitches = 0;
  // What the screen shows, as the real one keeps it: rows a present does not
  // send stay as they were. Held from the first picture after a mode is set.
  std::vector<uint16_t> screen;
  bool screenHeld = false;
  std::string title;
  std::string windowName, windowClass;
  size_t iconLength = 0;
  bool closeRequested = false;
  bool focused = true;
  bool confined = false;
  std::vector<std::string> messages;
  int vsyncs = 0;
  bool vsyncSincePresent = false;

  // The pointer, in window pixels, and the range the game gave it.
  int pointerX = 0, pointerY = 0, buttons = 0;
  int rangeX1 = 0, rangeY1 = 0, rangeX2 = 319, rangeY2 = 239;
  int positionedX = -1, positionedY = -1;
  // The player's moves (window pixels) and presses since the game last
  // took them.
  int travelX = 0, travelY = 0;
  int leftPresses = 0;
  bool keys[KEY_MAX] = {};
  int keyPresses[KEY_MAX] = {};

  bool soundDevice = true;
  bool soundInstalled = false;
  std::map<const SAMPLE*, std::string> sampleNames;
  std::vector<headless::SoundEvent> sounds;
  std::vector<headless::StreamRecord> streamRecords;
  std::vector<Stream> streams;
  bool failNextStream = false;

  int quitSignal = 0;
  platform::LostDisplayHook lostDisplayHook = nullptr;
  void* lostDisplayContext = nullptr;
};

World world;

int clampTo(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

void checkLimit() {
  if (world.limit > 0 && world.now > world.limit)
    throw headless::TimeLimitExceeded("virtual time limit passed at " +
                                      std::to_string(headless::nowSeconds()) + " s");
}

// The time of the next timer firing or scheduled action, or -1 for none.
int64_t nextEventTime() {
  int64_t next = -1;
  for (const Timer& t : world.timers)
    if (next < 0 || t.next < next) next = t.next;
  if (!world.actions.empty() && (next < 0 || world.actions.front().when <= next))
    next = world.actions.front().when;
  return next;
}

// Moves the clock to the next event and runs it. Actions come before timers
// due at the same moment; timers due together fire in order of installation.
void fireNextEvent() {
  int64_t when = nextEventTime();
  world.now = std::max(world.now, when);
  checkLimit();
  if (!world.actions.empty() && world.actions.front().when <= when) {
    std::function<void()> run = std::move(world.actions.front().run);
    world.actions.erase(world.actions.begin());
    run();
    return;
  }
  for (Timer& t : world.timers) {
    if (t.next == when) {
      t.next += t.period;
      platform::TimerCallback callback = t.callback;
      void* param = t.param;
      callback(param);  // may install or remove timers: nothing of `t` is used after
      return;
    }
  }
}

// A quit stops the clock where it came, as it cuts the real rest short.
void advanceTo(int64_t target) {
  for (int64_t next = nextEventTime(); next >= 0 && next <= target; next = nextEventTime()) {
    if (world.quitSignal) return;
    fireNextEvent();
  }
  if (world.quitSignal) return;
  world.now = std::max(world.now, target);
  checkLimit();
}

// A 64-bit hash of the picture, four pixels at a time: fast enough to take
// of every frame of a long replay.
uint64_t hashPixels(const std::vector<uint16_t>& pixels) {
  uint64_t h = 1469598103934665603ull;
  size_t i = 0;
  for (; i + 4 <= pixels.size(); i += 4) {
    uint64_t word = uint64_t(pixels[i]) | uint64_t(pixels[i + 1]) << 16 |
                    uint64_t(pixels[i + 2]) << 32 | uint64_t(pixels[i + 3]) << 48;
    h = (h ^ word) * 0x100000001b3ull;
    h ^= h >> 29;
  }
  for (; i < pixels.size(); ++i) h = (h ^ pixels[i]) * 0x100000001b3ull;
  return h;
}

}  // namespace

// ---- The platform, headless ---------------------------------------------------

namespace platform {

void initLibrary() {
  install_allegro(SYSTEM_NONE, &errno, atexit);
  world.libraryStarted = true;
}

void exitLibrary() {
  allegro_exit();
  world.libraryStarted = false;
}

void setWindowTitle(const char* title) { world.title = title; }

void installTimer() {}

void removeTimer() { world.timers.clear(); }

void installKeyboard() {}

void reserveVoices(int, int) {}

void installSound() { world.soundInstalled = world.soundDevice; }

void removeSound() { world.soundInstalled = false; }

bool readDesktop(Desktop& desktop) {
  desktop = world.desktop;
  return true;
}

namespace {

// The layout of the display as asked, on the double's desktop.
DisplayLayout layoutFor(DisplayMode mode, int windowScale) {
  if (mode == DisplayMode::FullScreen) return layoutIn(world.desktop.width, world.desktop.height);
  return windowLayout(windowScale > 0
                          ? windowScale
                          : largestScale(world.desktop.workWidth, world.desktop.workHeight));
}

}  // namespace

bool showDisplay(DisplayMode mode, int windowScale) {
  if (world.failMode) return false;
  const bool shown = world.modeSet;
  const int x = shown ? logicalX(world.layout, world.pointerX) : 0;
  const int y = shown ? logicalY(world.layout, world.pointerY) : 0;
  world.modeSet = true;
  world.screenHeld = false;
  world.displayMode = mode;
  world.windowScale = windowScale;
  world.layout = layoutFor(mode, windowScale);
  // The pointer stays on its logical pixel; the move is no travel.
  if (shown) {
    world.pointerX = windowX(world.layout, x);
    world.pointerY = windowY(world.layout, y);
  }
  return true;
}

DisplayMode displayMode() { return world.displayMode; }

DisplayLayout displayLayout() { return world.layout; }

bool takeDisplaySwitch() {
  if (world.displaySwitches == 0) return false;
  --world.displaySwitches;
  return true;
}

bool graphicsModeSet() { return world.modeSet; }

void setWindowClass(const char* name, const char* className) {
  world.windowName = name;
  world.windowClass = className;
}

void setWindowIcon(const std::uint32_t*, std::size_t length) { world.iconLength = length; }

bool takeCloseRequest() { return std::exchange(world.closeRequested, false); }

bool hasFocus() { return world.focused; }

// As on X, the pointer stays free while the window has no focus, and until
// there is a window.
void confinePointer(bool confined) { world.confined = confined && world.focused && world.modeSet; }

void setTextMode() { world.modeSet = false; }

void showMessage(const std::string& text) { world.messages.push_back(text); }

void vsync() {
  ++world.vsyncs;
  world.vsyncSincePresent = true;
}

void showOnScreen(BITMAP* picture, const std::vector<bool>& changed) {
  headless::Frame frame;
  frame.ticks = world.now;
  frame.vsynced = world.vsyncSincePresent;
  frame.width = picture->w;
  frame.height = picture->h;
  frame.layout = world.layout;
  const size_t rowPixels = size_t(picture->w);
  const bool whole = !world.screenHeld || world.screen.size() != rowPixels * picture->h ||
                     changed.size() != size_t(picture->h);
  if (whole) world.screen.assign(rowPixels * picture->h, 0);
  for (int y = 0; y < picture->h; ++y) {
    if (!whole && !changed[y]) continue;
    const uint16_t* row = reinterpret_cast<const uint16_t*>(picture->line[y]);
    std::copy(row, row + picture->w, world.screen.begin() + rowPixels * y);
    ++frame.rowsSent;
  }
  world.screenHeld = true;
  // Copying and hashing the whole screen costs more than the game's whole
  // frame: a run that keeps no pictures skips it.
  if (world.keptPictures > 0) {
    auto pixels = std::make_shared<std::vector<uint16_t>>(world.screen);
    frame.hash = hashPixels(*pixels);
    frame.pixels = std::move(pixels);
  }
  world.vsyncSincePresent = false;
  world.frames.push_back(std::move(frame));
  if (world.keptPictures > 0 && world.frames.size() > size_t(world.keptPictures))
    world.frames[world.frames.size() - 1 - world.keptPictures].pixels.reset();
  if (world.presentHook) world.presentHook(world.frames.back());
}

void installInt(TimerCallback callback, void* param, long period) {
  for (Timer& t : world.timers) {
    if (t.callback == callback && t.param == param) {
      // A running timer keeps its phase; only its period changes.
      t.next += period - t.period;
      t.period = period;
      return;
    }
  }
  world.timers.push_back({callback, param, period, world.now + period});
}

void removeInt(TimerCallback callback, void* param) {
  world.timers.erase(
      std::remove_if(world.timers.begin(), world.timers.end(),
                     [&](const Timer& t) { return t.callback == callback && t.param == param; }),
      world.timers.end());
}

void rest(unsigned ms) { advanceTo(world.now + int64_t(ms) * headless::kTicksPerSecond / 1000); }

bool waitUntil(const std::atomic<bool>& flag) {
  for (;;) {
    if (world.quitSignal) return false;
    if (flag.load()) return true;
    if (nextEventTime() < 0)
      throw std::logic_error("waiting for a flag that no timer or scheduled action can set");
    fireNextEvent();
  }
}

void wakeWaiters() {}

void catchQuitSignals() {}

bool quitRequested() { return world.quitSignal != 0; }

int quitSignal() { return world.quitSignal; }

void onLostDisplay(LostDisplayHook hook, void* context) {
  world.lostDisplayHook = hook;
  world.lostDisplayContext = context;
}

void installMouse() {}

void removeMouse() {}

void pollMouse() {}

int mouseX() { return logicalX(world.layout, world.pointerX); }

int mouseY() { return logicalY(world.layout, world.pointerY); }

int mouseButtons() { return world.buttons; }

int takeLeftPresses() {
  int presses = world.leftPresses;
  world.leftPresses = 0;
  return presses;
}

// Whole swing units are taken and the remainder kept for the next time, so
// that no pixel is lost or counted twice.
void takePointerTravel(int& dx, int& dy) {
  dx = world.travelX / kSwingPixels;
  dy = world.travelY / kSwingPixels;
  world.travelX -= dx * kSwingPixels;
  world.travelY -= dy * kSwingPixels;
}

void positionMouse(int x, int y) {
  const DisplayLayout& layout = world.layout;
  world.pointerX = windowX(layout, clampTo(x, world.rangeX1, world.rangeX2));
  world.pointerY = windowY(layout, clampTo(y, world.rangeY1, world.rangeY2));
  world.positionedX = x;
  world.positionedY = y;
}

void setMouseRange(int x1, int y1, int x2, int y2) {
  world.rangeX1 = x1;
  world.rangeY1 = y1;
  world.rangeX2 = x2;
  world.rangeY2 = y2;
}

void pollKeyboard() {}

bool keyDown(int scancode) { return scancode >= 0 && scancode < KEY_MAX && world.keys[scancode]; }

bool takeKeyPress(int scancode) {
  if (scancode < 0 || scancode >= KEY_MAX || world.keyPresses[scancode] == 0) return false;
  --world.keyPresses[scancode];
  return true;
}

SAMPLE* loadSample(const char* path) {
  SAMPLE* sample = load_sample(path);
  if (sample) world.sampleNames[sample] = path;
  return sample;
}

void destroySample(SAMPLE* sample) {
  if (!sample) return;
  world.sampleNames.erase(sample);
  destroy_sample(sample);
}

void playSample(SAMPLE* sample, int, int, int, bool loop) {
  if (!world.soundInstalled || !sample) return;
  world.sounds.push_back({world.now, headless::SoundEvent::Play, world.sampleNames[sample], loop});
}

void stopSample(SAMPLE* sample) {
  if (!world.soundInstalled || !sample) return;
  world.sounds.push_back({world.now, headless::SoundEvent::Stop, world.sampleNames[sample], false});
}

// The library's sample for a stream holds two halves of `fragments`
// buffers each, so that a half fills while the other plays. It makes a
// half at least as long as its driver's buffer; the double takes the
// library's default of 2048 samples.
constexpr int kDriverBufferSamples = 2048;

AUDIOSTREAM* playAudioStream(int length, int bits, bool stereo, int frequency, int, int) {
  if (!world.soundInstalled || length <= 0) return nullptr;
  if (world.failNextStream) {
    world.failNextStream = false;
    return nullptr;
  }
  headless::StreamRecord record;
  record.length = length;
  record.bits = bits;
  record.stereo = stereo;
  record.frequency = frequency;
  record.fragments =
      length >= kDriverBufferSamples ? 1 : (kDriverBufferSamples + length - 1) / length;
  record.startTicks = world.now;
  world.streamRecords.push_back(std::move(record));
  Stream stream;
  stream.handle = new AUDIOSTREAM();
  stream.handle->len = length;
  stream.handle->bufcount = world.streamRecords.back().fragments;
  stream.record = world.streamRecords.size() - 1;
  stream.buffer.assign(size_t(length) * (stereo ? 2 : 1) * (bits / 8), 0);
  world.streams.push_back(std::move(stream));
  return world.streams.back().handle;
}

namespace {
// A handle the game does not hold (never started, or stopped) is a fault of
// the game's: the library would read freed memory.
Stream& findStream(AUDIOSTREAM* handle) {
  for (Stream& s : world.streams)
    if (s.handle == handle) return s;
  throw std::logic_error("an audio stream that is not playing was used");
}
}  // namespace

// The driver keeps both halves queued: a new buffer is free each time
// virtual time has played one more buffer's worth of samples. A feed that
// finds the driver has played past everything handed to it is late: the
// player heard a gap.
void* getAudioStreamBuffer(AUDIOSTREAM* handle) {
  Stream& s = findStream(handle);
  headless::StreamRecord& r = world.streamRecords[s.record];
  if (s.lastFeedTicks != world.now) {
    s.lastFeedTicks = world.now;
    ++r.feeds;
  }
  if (s.bufferOut) return s.buffer.data();
  int64_t played = (world.now - r.startTicks) * r.frequency / headless::kTicksPerSecond / r.length;
  if (played - s.skipped > s.handedOut) {
    ++r.lateFeeds;
    s.skipped = played - s.handedOut;
  }
  if (s.handedOut >= played - s.skipped + 2 * r.fragments) return nullptr;
  s.bufferOut = true;
  return s.buffer.data();
}

void freeAudioStreamBuffer(AUDIOSTREAM* handle) {
  Stream& s = findStream(handle);
  if (!s.bufferOut) throw std::logic_error("an audio stream buffer freed that was not taken");
  std::vector<uint8_t>& pcm = world.streamRecords[s.record].pcm;
  pcm.insert(pcm.end(), s.buffer.begin(), s.buffer.end());
  s.bufferOut = false;
  ++s.handedOut;
}

void stopAudioStream(AUDIOSTREAM* handle) {
  Stream& s = findStream(handle);
  world.streamRecords[s.record].stopTicks = world.now;
  delete handle;
  world.streams.erase(world.streams.begin() + (&s - world.streams.data()));
}

}  // namespace platform

// ---- Test control ------------------------------------------------------------

namespace headless {

int Frame::logicalPixel(int x, int y) const {
  if (!pixels || x < 0 || y < 0 || x >= width || y >= height) return -1;
  return (*pixels)[size_t(y) * width + x];
}

void reset() {
  for (Stream& s : world.streams) delete s.handle;
  world = World();
}

int64_t nowTicks() { return world.now; }

double nowSeconds() { return double(world.now) / kTicksPerSecond; }

void at(double seconds, std::function<void()> action) {
  Action a{std::max(world.now, int64_t(std::llround(seconds * kTicksPerSecond))),
           std::move(action)};
  auto pos = std::upper_bound(world.actions.begin(), world.actions.end(), a.when,
                              [](int64_t when, const Action& b) { return when < b.when; });
  world.actions.insert(pos, std::move(a));
}

void setTimeLimit(double seconds) { world.limit = int64_t(seconds * kTicksPerSecond); }

void advance(unsigned ms) { platform::rest(ms); }

int installedTimerCount() { return int(world.timers.size()); }

bool timerInstalled(platform::TimerCallback callback, const void* param) {
  for (const Timer& t : world.timers)
    if (t.callback == callback && t.param == param) return true;
  return false;
}

const std::vector<Frame>& frames() { return world.frames; }

void setKeptPictures(int count) { world.keptPictures = count; }

void onPresent(std::function<void(const Frame&)> hook) { world.presentHook = std::move(hook); }

bool graphicsModeSet() { return world.modeSet; }

void failGraphicsMode(bool fail) { world.failMode = fail; }

const std::string& windowTitle() { return world.title; }

const std::vector<std::string>& messages() { return world.messages; }

int vsyncCount() { return world.vsyncs; }

void setPointerPixel(int x, int y) {
  const int toX = clampTo(x, 0, world.layout.width - 1);
  const int toY = clampTo(y, 0, world.layout.height - 1);
  world.travelX += toX - world.pointerX;
  world.travelY += toY - world.pointerY;
  world.pointerX = toX;
  world.pointerY = toY;
}

void setMouse(int x, int y) { setPointerPixel(windowX(world.layout, x), windowY(world.layout, y)); }

int pointerPixelX() { return world.pointerX; }

int pointerPixelY() { return world.pointerY; }

void pressDisplaySwitch() { ++world.displaySwitches; }

void requestClose() { world.closeRequested = true; }

void setFocus(bool focused) {
  world.focused = focused;
  if (!focused) world.confined = false;
}

bool pointerConfined() { return world.confined; }

const std::string& windowName() { return world.windowName; }

const std::string& windowClass() { return world.windowClass; }

size_t windowIconLength() { return world.iconLength; }

void setDesktop(const platform::Desktop& desktop) {
  world.desktop = desktop;
  if (world.modeSet && world.displayMode == platform::DisplayMode::FullScreen)
    platform::showDisplay(world.displayMode, world.windowScale);
}

bool displayShown() { return world.modeSet; }

int windowScaleAsked() { return world.windowScale; }

void setMouseButtons(int buttons) {
  if ((buttons & 1) && !(world.buttons & 1)) ++world.leftPresses;
  world.buttons = buttons;
}

void setKey(int scancode, bool down) {
  if (scancode < 0 || scancode >= KEY_MAX) return;
  if (down && !world.keys[scancode]) ++world.keyPresses[scancode];
  world.keys[scancode] = down;
}

int lastPositionedX() { return world.positionedX; }

int lastPositionedY() { return world.positionedY; }

const std::vector<SoundEvent>& soundEvents() { return world.sounds; }

void setSoundDevice(bool present) { world.soundDevice = present; }

const std::vector<StreamRecord>& streams() { return world.streamRecords; }

void failNextAudioStream() { world.failNextStream = true; }

void sendQuitSignal(int number) {
  const auto& caught = platform::kQuitSignals;
  if (std::find(std::begin(caught), std::end(caught), number) == std::end(caught))
    throw ProgramEnded(128 + number);
  if (!world.quitSignal) world.quitSignal = number;
}

void loseDisplay() {
  if (!world.libraryStarted) return;
  if (world.lostDisplayHook) world.lostDisplayHook(world.lostDisplayContext);
  throw ProgramEnded(platform::kLostDisplayExitCode);
}

bool lostDisplayHookSet() { return world.lostDisplayHook != nullptr; }

}  // namespace headless
