// The game's window on the X server, beside the library's own handling of
// it: its size and whether it fills the screen, the picture scaled onto it
// by the X server, and the window's events that the library does not pass
// on. Used by the real platform only, from the game's main thread.
//
// The library opens its window at 320x240 and keeps it for its keyboard and
// mouse; this module sizes the window, draws into it through a connection of
// its own with the RENDER extension (the X server, or the graphics card
// behind it, does the scaling, so a picture four times as large costs the
// game nothing more), and listens there for the window's new size.
#pragma once

#include <allegro.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/display_layout.h"
#include "platform/platform.h"

namespace platform::x11 {

// The desktop of the library's display; false when it has none.
bool readDesktop(Desktop& desktop);

// Before the library's windowed mode is set and its window mapped: tells the
// window manager the size or the state to map it in, so that it does not
// show at the library's 320x240 first.
void prepare(DisplayMode mode, int windowScale);

// After the library's windowed mode is set: opens the module's own
// connection and readies the drawing. False when the X server cannot scale
// a picture (no RENDER extension, or a visual without true colour).
bool open();
// Lets go of everything the module made.
void close();
bool isOpen();

// Sizes the window for `mode` (a window at `windowScale`, or full screen)
// and lays the picture out anew once the window has its size; the pointer
// is put back on the logical pixel it was on.
void show(DisplayMode mode, int windowScale);
DisplayMode mode();
DisplayLayout layout();

// Handles what came from the X server for the window (a new size, a part
// of it to draw again), then sends the rows of `picture` that changed, or
// all of it when the window needs it whole.
void present(BITMAP* picture, const std::vector<bool>& changed);
// Waits until the X server has drawn everything sent.
void waitShown();

// The window's class, and its icon (see platform::setWindowIcon), on the
// library's window before it is first shown.
void setClass(const char* name, const char* className);
void setIcon(const std::uint32_t* icon, std::size_t length);
// Whether the window has the keyboard focus, as of the last present.
bool focused();
// Keeps the pointer in the window, or lets it go (platform::confinePointer).
void confinePointer(bool confined);

}  // namespace platform::x11
