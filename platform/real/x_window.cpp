#include "platform/real/x_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrender.h>
#include <xalleg.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "platform/screen_size.h"

namespace platform::x11 {

namespace {

using Clock = std::chrono::steady_clock;

// After a change of mode the window takes its new size from the window
// manager, maybe in steps; for this long each new size puts the pointer back
// on the logical pixel it was on.
constexpr auto kPointerHold = std::chrono::milliseconds(1000);

struct State {
  Display* display = nullptr;
  Window frame = None;    // the window the window manager sees
  Window drawing = None;  // the window the library reads input from, drawn into here
  Visual* visual = nullptr;
  int depth = 0;
  int bitsPerPixel = 0;
  // A 16-bit pixel's three parts, each already in the visual's place.
  uint32_t red[32] = {}, green[64] = {}, blue[32] = {};

  Pixmap pixmap = None;  // the logical picture, on the server
  Picture source = None;
  Picture target = None;
  GC gc = None;
  XImage* image = nullptr;
  std::vector<uint32_t> pixels;

  DisplayMode mode = DisplayMode::FullScreen;
  int windowScale = 2;
  DisplayLayout layout;
  bool laidOut = false;
  bool wholeDue = true;
  bool managed = false;  // a window manager runs
  Atom wmState = None, wmFullScreen = None;

  // The keyboard focus, as the window's focus events tell it; the pointer
  // kept in the window by a grab on the library's connection.
  bool focused = true;
  bool confined = false;

  // The logical pixel the pointer is to stay on through a change of mode.
  bool holdPointer = false;
  int heldX = 0, heldY = 0;
  Clock::time_point holdUntil;
};

State state;
std::atomic<bool> exposed{false};

// The library's own redraw of its window, on an expose or a change of its
// screen, would paint its unused 320x240 screen over the picture; the
// picture is drawn again instead.
void takeOverRedraw(int, int, int, int) { exposed = true; }

int shiftOf(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// An 8-bit colour part in a true-colour visual's place for it.
uint32_t place(int value8, unsigned long mask) {
  const int shift = shiftOf(mask);
  const unsigned long top = mask >> shift;
  return uint32_t(((unsigned long)value8 * top + 127) / 255) << shift;
}

// The parts are scaled as the library's own colour conversion scales them,
// so a picture shows the same colours as it did through the library.
void makeColourTables() {
  for (int i = 0; i < 32; ++i) {
    state.red[i] = place(_rgb_scale_5[i], state.visual->red_mask);
    state.blue[i] = place(_rgb_scale_5[i], state.visual->blue_mask);
  }
  for (int i = 0; i < 64; ++i) state.green[i] = place(_rgb_scale_6[i], state.visual->green_mask);
}

int bitsPerPixelOf(Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  int bits = 0;
  for (int i = 0; i < count; ++i)
    if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
  if (formats) XFree(formats);
  return bits;
}

bool windowManagerRuns(Display* display) {
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  const bool found =
      XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                         &format, &count, &after, &data) == Success &&
      type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return found;
}

// The work area the window manager leaves free for windows, or the screen.
void readWorkArea(Display* display, int& width, int& height) {
  width = DisplayWidth(display, DefaultScreen(display));
  height = DisplayHeight(display, DefaultScreen(display));
  Atom workArea = XInternAtom(display, "_NET_WORKAREA", True);
  if (workArea == None) return;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), workArea, 0, 4, False, XA_CARDINAL,
                         &type, &format, &count, &after, &data) == Success &&
      type == XA_CARDINAL && format == 32 && count >= 4) {
    const long* area = reinterpret_cast<const long*>(data);
    if (area[2] > 0 && area[3] > 0) {
      width = int(area[2]);
      height = int(area[3]);
    }
  }
  if (data) XFree(data);
}

// A window of the picture's size is not to be resized by hand; full screen
// takes whatever size the screen has.
void setSizeHints(int width, int height, bool fixed) {
  XSizeHints* hints = XAllocSizeHints();
  if (!hints) return;
  if (fixed) {
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = width;
    hints->min_height = hints->max_height = height;
  }
  XSetWMNormalHints(state.display, state.frame, hints);
  XFree(hints);
}

// Asks the window manager to show the window full screen, or not.
void askFullScreen(bool on) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = state.frame;
  event.xclient.message_type = state.wmState;
  event.xclient.format = 32;
  event.xclient.data.l[0] = on ? 1 : 0;  // add or remove
  event.xclient.data.l[1] = long(state.wmFullScreen);
  event.xclient.data.l[3] = 1;  // asked by an application
  XSendEvent(state.display, DefaultRootWindow(state.display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// The window has its size: the drawing window follows it, the picture is
// laid out in it, and the pointer, during a change of mode, goes back to
// its logical pixel.
void layOut(int width, int height) {
  XResizeWindow(state.display, state.drawing, unsigned(width), unsigned(height));
  const int scale = state.mode == DisplayMode::Window ? state.windowScale : 0;
  const DisplayLayout layout = layoutIn(width, height, scale);
  if (!state.laidOut || !(layout == state.layout)) {
    state.layout = layout;
    XTransform transform = {{{XDoubleToFixed(1.0 / layout.scale), 0, 0},
                             {0, XDoubleToFixed(1.0 / layout.scale), 0},
                             {0, 0, XDoubleToFixed(1.0)}}};
    XRenderSetPictureTransform(state.display, state.source, &transform);
  }
  state.laidOut = true;
  state.wholeDue = true;
  // The library clamps its pointer to this range: the whole window, the
  // black bars included, which read as the picture's nearest edge.
  set_mouse_range(0, 0, width - 1, height - 1);
  if (state.holdPointer) {
    if (Clock::now() > state.holdUntil)
      state.holdPointer = false;
    else
      positionMouse(state.heldX, state.heldY);
  }
}

// The grab that keeps the pointer in the window is the library's own
// client's, so that the pointer's events still reach the library as before:
// a grab by this module's connection would take them all for itself.
void grabPointer() {
  XLOCK();
  const int result = XGrabPointer(_xwin.display, _xwin.window, True,
                                  ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                  GrabModeAsync, GrabModeAsync, _xwin.window, None, CurrentTime);
  XUNLOCK();
  state.confined = result == GrabSuccess;
}

void releasePointer() {
  if (!state.confined) return;
  XLOCK();
  XUngrabPointer(_xwin.display, CurrentTime);
  XFlush(_xwin.display);
  XUNLOCK();
  state.confined = false;
}

// The focus goes and comes with the window manager's choice of window. A
// grab of the keyboard (the window manager's Alt+Tab while it is held, or
// one of its shortcuts) moves it only for as long as it lasts, and the
// focus that follows the pointer without a window manager, or moves to the
// window's own child, does not leave the game.
void noteFocus(const XFocusChangeEvent& event) {
  if (event.mode == NotifyGrab || event.mode == NotifyUngrab) return;
  if (event.detail == NotifyInferior || event.detail == NotifyPointer ||
      event.detail == NotifyPointerRoot || event.detail == NotifyDetailNone)
    return;
  state.focused = event.type == FocusIn;
  if (!state.focused) releasePointer();
}

void handleEvents() {
  while (XPending(state.display) > 0) {
    XEvent event;
    XNextEvent(state.display, &event);
    if (event.type == ConfigureNotify && event.xconfigure.window == state.frame)
      layOut(event.xconfigure.width, event.xconfigure.height);
    else if (event.type == Expose)
      state.wholeDue = true;
    else if ((event.type == FocusIn || event.type == FocusOut) &&
             event.xfocus.window == state.frame)
      noteFocus(event.xfocus);
    else if (event.type == UnmapNotify && event.xunmap.window == state.frame)
      state.confined = false;  // the server lets the grab go with the window
  }
  if (exposed.exchange(false)) state.wholeDue = true;
}

// Copies the 16-bit rows first .. last - 1 into the image, in the visual's
// format.
void convertRows(BITMAP* picture, int first, int last) {
  for (int y = first; y < last; ++y) {
    const uint16_t* in = reinterpret_cast<const uint16_t*>(picture->line[y]);
    uint32_t* out = state.pixels.data() + size_t(y) * kScreenWidth;
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint16_t c = in[x];
      out[x] = state.red[c >> 11] | state.green[(c >> 5) & 63] | state.blue[c & 31];
    }
    if (state.bitsPerPixel != 32)
      for (int x = 0; x < kScreenWidth; ++x) XPutPixel(state.image, x, y, out[x]);
  }
}

// Sends rows first .. last - 1 and draws them scaled in place.
void drawRows(int first, int last) {
  XPutImage(state.display, state.pixmap, state.gc, state.image, 0, first, 0, first, kScreenWidth,
            unsigned(last - first));
  const DisplayLayout& l = state.layout;
  XRenderComposite(state.display, PictOpSrc, state.source, None, state.target, 0, first * l.scale,
                   0, 0, l.offsetX, l.offsetY + first * l.scale, unsigned(kScreenWidth * l.scale),
                   unsigned((last - first) * l.scale));
}

// The black around the picture.
void drawBars() {
  const DisplayLayout& l = state.layout;
  const XRenderColor black = {0, 0, 0, 0xFFFF};
  const int pictureW = kScreenWidth * l.scale, pictureH = kScreenHeight * l.scale;
  const int right = l.offsetX + pictureW, bottom = l.offsetY + pictureH;
  auto fill = [&](int x, int y, int w, int h) {
    if (w > 0 && h > 0)
      XRenderFillRectangle(state.display, PictOpSrc, state.target, &black, x, y, unsigned(w),
                           unsigned(h));
  };
  fill(0, 0, l.width, l.offsetY);
  fill(0, bottom, l.width, l.height - bottom);
  fill(0, l.offsetY, l.offsetX, pictureH);
  fill(right, l.offsetY, l.width - right, pictureH);
}

}  // namespace

bool readDesktop(Desktop& desktop) {
  Display* display = _xwin.display;
  if (!display) return false;
  XLOCK();
  desktop.width = DisplayWidth(display, DefaultScreen(display));
  desktop.height = DisplayHeight(display, DefaultScreen(display));
  readWorkArea(display, desktop.workWidth, desktop.workHeight);
  XUNLOCK();
  return true;
}

void prepare(DisplayMode mode, int windowScale) {
  Display* display = _xwin.display;
  if (!display || _xwin.wm_window == None) return;
  XLOCK();
  if (mode == DisplayMode::FullScreen) {
    Atom wmState = XInternAtom(display, "_NET_WM_STATE", False);
    Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(display, _xwin.wm_window, wmState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&fullScreen), 1);
  } else if (XSizeHints* hints = XAllocSizeHints()) {
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = kScreenWidth * windowScale;
    hints->min_height = hints->max_height = kScreenHeight * windowScale;
    XSetWMNormalHints(display, _xwin.wm_window, hints);
    XFree(hints);
  }
  XUNLOCK();
}

bool open() {
  if (state.display) return true;
  if (!_xwin.display || _xwin.window == None || _xwin.wm_window == None) return false;
  XLOCK();
  const char* name = DisplayString(_xwin.display);
  XUNLOCK();
  Display* display = XOpenDisplay(name);
  if (!display) return false;
  int eventBase = 0, errorBase = 0;
  XWindowAttributes attributes;
  if (!XRenderQueryExtension(display, &eventBase, &errorBase) ||
      !XGetWindowAttributes(display, _xwin.window, &attributes) ||
      attributes.visual->c_class != TrueColor) {
    XCloseDisplay(display);
    return false;
  }
  XRenderPictFormat* format = XRenderFindVisualFormat(display, attributes.visual);
  const int bits = bitsPerPixelOf(display, attributes.depth);
  if (!format || bits == 0) {
    XCloseDisplay(display);
    return false;
  }
  state = State();
  state.display = display;
  state.frame = _xwin.wm_window;
  state.drawing = _xwin.window;
  state.visual = attributes.visual;
  state.depth = attributes.depth;
  state.bitsPerPixel = bits;
  makeColourTables();

  state.pixmap =
      XCreatePixmap(display, state.drawing, kScreenWidth, kScreenHeight, unsigned(state.depth));
  state.source = XRenderCreatePicture(display, state.pixmap, format, 0, nullptr);
  state.target = XRenderCreatePicture(display, state.drawing, format, 0, nullptr);
  // Each logical pixel a solid block: no smoothing between them.
  XRenderSetPictureFilter(display, state.source, FilterNearest, nullptr, 0);
  state.gc = XCreateGC(display, state.pixmap, 0, nullptr);
  state.pixels.assign(size_t(kScreenWidth) * kScreenHeight, 0);
  char* data = nullptr;
  if (bits == 32) {
    data = reinterpret_cast<char*>(state.pixels.data());
  } else {
    data = static_cast<char*>(std::calloc(size_t(kScreenHeight) * kScreenWidth * 4, 1));
  }
  state.image = XCreateImage(display, state.visual, unsigned(state.depth), ZPixmap, 0, data,
                             kScreenWidth, kScreenHeight, 32, 0);

  state.managed = windowManagerRuns(display);
  state.wmState = XInternAtom(display, "_NET_WM_STATE", False);
  state.wmFullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  XSelectInput(display, state.frame, StructureNotifyMask | FocusChangeMask);
  XSelectInput(display, state.drawing, ExposureMask);
  XLOCK();
  _xwin_window_redrawer = takeOverRedraw;
  XUNLOCK();
  return true;
}

void close() {
  if (!state.display) return;
  if (state.image) {
    // The 32-bit image's data is the pixel vector's; only the other is the
    // image's own.
    if (state.bitsPerPixel == 32) state.image->data = nullptr;
    XDestroyImage(state.image);
  }
  releasePointer();
  XRenderFreePicture(state.display, state.source);
  XRenderFreePicture(state.display, state.target);
  XFreePixmap(state.display, state.pixmap);
  XFreeGC(state.display, state.gc);
  XCloseDisplay(state.display);
  state = State();
}

bool isOpen() { return state.display != nullptr; }

void show(DisplayMode mode, int windowScale) {
  if (state.laidOut) {
    state.holdPointer = true;
    state.heldX = mouseX();
    state.heldY = mouseY();
    state.holdUntil = Clock::now() + kPointerHold;
  }
  state.mode = mode;
  state.windowScale = windowScale;
  Display* display = state.display;
  if (mode == DisplayMode::FullScreen) {
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    setSizeHints(0, 0, false);
    if (state.managed)
      askFullScreen(true);
    else
      XMoveResizeWindow(display, state.frame, 0, 0, unsigned(width), unsigned(height));
  } else {
    const int width = kScreenWidth * windowScale, height = kScreenHeight * windowScale;
    if (state.managed) askFullScreen(false);
    setSizeHints(width, height, true);
    XResizeWindow(display, state.frame, unsigned(width), unsigned(height));
  }
  XSync(display, False);
  // Without a window manager the size is ours at once; the event that says
  // so comes all the same and lays the picture out again.
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, state.frame, &attributes))
    layOut(attributes.width, attributes.height);
}

DisplayMode mode() { return state.mode; }

DisplayLayout layout() { return state.layout; }

void present(BITMAP* picture, const std::vector<bool>& changed) {
  if (!state.display) return;
  handleEvents();
  const bool whole = state.wholeDue || changed.size() != size_t(picture->h);
  state.wholeDue = false;
  if (whole) {
    convertRows(picture, 0, kScreenHeight);
    drawBars();
    drawRows(0, kScreenHeight);
  } else {
    int y = 0;
    while (y < kScreenHeight) {
      if (!changed[size_t(y)]) {
        ++y;
        continue;
      }
      const int first = y;
      while (y < kScreenHeight && changed[size_t(y)]) ++y;
      convertRows(picture, first, y);
      drawRows(first, y);
    }
  }
  XFlush(state.display);
}

void waitShown() {
  if (state.display) XSync(state.display, False);
}

void setClass(const char* name, const char* className) {
  // The library keeps them for a window it makes later; the one it has
  // already carries the library's own.
  xwin_set_window_name(name, className);
  Display* display = _xwin.display;
  if (!display || _xwin.wm_window == None) return;
  XClassHint* hint = XAllocClassHint();
  if (!hint) return;
  hint->res_name = const_cast<char*>(name);
  hint->res_class = const_cast<char*>(className);
  XLOCK();
  XSetClassHint(display, _xwin.wm_window, hint);
  XUNLOCK();
  XFree(hint);
}

void setIcon(const std::uint32_t* icon, std::size_t length) {
  Display* display = _xwin.display;
  if (!display || _xwin.wm_window == None || length == 0) return;
  // A property of 32-bit items takes them as longs.
  std::vector<long> items(icon, icon + length);
  XLOCK();
  Atom netWmIcon = XInternAtom(display, "_NET_WM_ICON", False);
  XChangeProperty(display, _xwin.wm_window, netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(items.data()), int(length));
  XUNLOCK();
}

bool focused() { return state.focused; }

void confinePointer(bool confined) {
  if (!state.display) return;
  if (!confined || !state.focused)
    releasePointer();
  else if (!state.confined)
    grabPointer();
}

}  // namespace platform::x11
