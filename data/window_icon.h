// The game's icon for its window. It is compiled into the game, so that the
// window can never come up without it: the baker draws it from the same
// drawings as the desktop's icons (tools/baker/icons.h) and writes its
// definition into the build folder at every bake.
#pragma once

#include <cstddef>
#include <cstdint>

// The icon at several sizes, smallest first, one after the other: for each,
// its width, its height, then its pixels row by row from the top left, each
// 0xAARRGGBB (not premultiplied; see-through pixels are 0). This is the
// layout of X's _NET_WM_ICON property, which window managers read.
extern const std::uint32_t kWindowIcon[];
extern const std::size_t kWindowIconLength;  // in elements of kWindowIcon
