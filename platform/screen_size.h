// The size of the game's picture and of the window that shows it. Every
// screen draws at 320x240 logical pixels; the window shows each of them as a
// 2x2 block. Nothing else in the game knows the scale.
#pragma once

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;
constexpr int kScreenScale = 2;
constexpr int kWindowWidth = kScreenWidth * kScreenScale;
constexpr int kWindowHeight = kScreenHeight * kScreenScale;
