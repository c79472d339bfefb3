// How the game plays every voice, effect or tune: at full volume, in the
// middle, at the pitch it was made at.
#pragma once

constexpr int kFullVolume = 255;
constexpr int kCentre = 128;
constexpr int kOwnPitch = 1000;
