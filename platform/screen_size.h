// The size of the game's picture. Every screen draws at 320x240 logical
// pixels; how they are shown on the screen (the scale, the black bars) is
// the display layout's (platform/display_layout.h), and nothing else in the
// game knows it.
#pragma once

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;
