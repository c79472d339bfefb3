// Sound effects from synthesis recipes and music from note scores.
//
// A sound recipe plays its tones one after another:
//
//   rate 22050                      sample rate (optional, 22050 if absent)
//   peak -3                         loudest sample in dBFS, -1 at most (optional, -3)
//   tone square C5>C6 0.08 vol=0.8  wave, pitch (or a glide A>B), seconds, timbre
//   with tone noise 3000 0.05       starts together with the tone before it
//   rest 0.02                       silence
//
// A score has named voices, each followed by its notes:
//
//   title Main Level                for the file's tag
//   tempo 140                       beats a minute
//   length 32                       beats (optional: the longest voice); a
//                                   looping tune keeps its loop exact this way
//   fade 1.5                        seconds of fade-out at the end (optional)
//   loop                            the tune repeats: what rings past its
//                                   length sounds over its start (needs length)
//   bitrate 192                     kbit/s (optional, 128): a short tune needs
//                                   more to reach the size the game requires
//   voice lead square duty=0.25 vol=0.3 pan=-0.2
//     C5:1 E5:1/2 G5:1/2 r:1 [ C5:1/4 D5:1/4 ]x4 C4+E4+G4:2
//
// A note is PITCH:BEATS; "r" is a rest, "+" stacks a chord, "[ ... ]xN" repeats.
// The timbre options are those of synth.h: duty, vol, attack, decay, sustain,
// release, vibrato=RATE:CENTS and pan.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bake {

struct Pcm {
  int rate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;  // interleaved
};

// Renders a sound recipe to 16-bit mono.
Pcm renderSound(const std::string& path);

struct Music {
  std::string title;
  int kbps = 128;
  Pcm pcm;  // 44100 Hz stereo
};

// Renders a score to 16-bit stereo at 44100 Hz.
Music renderScore(const std::string& path);

}  // namespace bake
