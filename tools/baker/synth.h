// The little synthesiser behind the sound effects and the music: a handful of
// classic waveforms with an envelope, summed into a float buffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/baker/text_source.h"

namespace bake {

enum class Wave { Square, Triangle, Saw, Sine, Noise };

// How one voice sounds; every field can be set from a recipe as key=value.
struct Timbre {
  Wave wave = Wave::Square;
  double duty = 0.5;       // square only: fraction of the cycle spent high
  double volume = 0.5;     // 0..1 before the final level is set
  double attack = 0.004;   // seconds from silence to full
  double decay = 0.0;      // seconds for the fall toward sustain (0: none)
  double sustain = 1.0;    // level held after the decay, 0..1
  double release = 0.02;   // seconds of fade at the end of the note
  double vibratoHz = 0.0;  // pitch wobble rate
  double vibratoCents = 0.0;
  double pan = 0.0;  // -1 left .. +1 right, music only
};

// Reads "square", "triangle", ... or reports the word at the line.
Wave parseWave(const SourceLine& line, const std::string& word);

// Fills the timbre fields named in the options; unknown keys are reported.
void applyTimbreOptions(const SourceLine& line, const Options& options, Timbre& timbre);

// A frequency in Hz written as a number ("440") or a note name ("A4", "C#5", "Bb3").
double parsePitch(const SourceLine& line, const std::string& word);

// Adds one note into out (mono) from sample start, lasting seconds, its pitch
// gliding from startHz to endHz (equal steps in octaves). The noise generator
// keeps its state between notes so repeated hits are not identical clicks.
void addNote(std::vector<float>& out, int rate, std::size_t start, double seconds, double startHz,
             double endHz, const Timbre& timbre, std::uint32_t& noiseState);

// Scales everything so the loudest sample sits at peakDb (dBFS, below 0) and
// converts to 16-bit with rounding; a silent buffer stays silent.
std::vector<std::int16_t> toPcm16(const std::vector<float>& samples, double peakDb);

}  // namespace bake
