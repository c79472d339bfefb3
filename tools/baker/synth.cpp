/*
 * Turns recipe words into sound settings and mixes synthesised notes into a shared float buffer,
 * then scales that buffer to 16-bit PCM. parseWave, parsePitch and applyTimbreOptions read and
 * check a line's words and report faults through SourceLine::fail. addNote adds samples rather
 * than overwriting, so overlapping notes mix, and the caller's noiseState carries on from one note
 * to the next. toPcm16 runs last, over the finished buffer, because its gain depends on the
 * loudest sample.
 */
#include "tools/baker/synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace bake {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Softens the jump of a square or saw edge over one sample on either side,
// which keeps high notes from turning into a fizz of aliases.
double polyBlep(double t, double dt) {
  // Within dt after the wrap, t is rescaled to 0..1 and the result rises from -1 at t=0 to 0 at
  // t=1.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  // Within dt before the wrap, t is rescaled to -1..0 and the result is (t+1)^2, rising to 1 at
  // the wrap.
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// The level ramps linearly over the attack, then falls exponentially from 1 toward sustain with
// decay as time constant, e.g. sustain 0.5 and decay 0.1 give about 0.68 at 0.1 s past the attack.
// In the last release seconds it is scaled linearly to 0, and this scaling also applies during the
// attack.
double envelope(const Timbre& tb, double t, double length) {
  double level = 1.0;
  if (tb.attack > 0 && t < tb.attack) {
    level = t / tb.attack;
  } else if (tb.decay > 0) {
    double since = t - tb.attack;
    level = tb.sustain + (1.0 - tb.sustain) * std::exp(-since / tb.decay);
  } else {
    level = tb.sustain;
  }
  double left = length - t;
  if (tb.release > 0 && left < tb.release) level *= std::max(0.0, left / tb.release);
  return level;
}

}  // namespace

Wave parseWave(const SourceLine& line, const std::string& word) {
  if (word == "square") return Wave::Square;
  if (word == "triangle") return Wave::Triangle;
  if (word == "saw") return Wave::Saw;
  if (word == "sine") return Wave::Sine;
  if (word == "noise") return Wave::Noise;
  line.fail("unknown wave '" + word + "' (square, triangle, saw, sine, noise)");
}

void applyTimbreOptions(const SourceLine& line, const Options& options, Timbre& tb) {
  // Checked first, so a misspelt key fails before any field changes.
  options.allowOnly(line,
                    {"duty", "vol", "attack", "decay", "sustain", "release", "vibrato", "pan"});
  // Each absent key keeps the field's current value as its fallback.
  tb.duty = options.number(line, "duty", tb.duty);
  tb.volume = options.number(line, "vol", tb.volume);
  tb.attack = options.number(line, "attack", tb.attack);
  tb.decay = options.number(line, "decay", tb.decay);
  tb.sustain = options.number(line, "sustain", tb.sustain);
  tb.release = options.number(line, "release", tb.release);
  tb.pan = options.number(line, "pan", tb.pan);
  std::string vibrato = options.text("vibrato", "");
  if (!vibrato.empty()) {
    // vibrato=RATE:CENTS, e.g. vibrato=6:30
    auto colon = vibrato.find(':');
    if (colon == std::string::npos) line.fail("vibrato is written RATE:CENTS");
    tb.vibratoHz = parseNumber(line, vibrato.substr(0, colon));
    tb.vibratoCents = parseNumber(line, vibrato.substr(colon + 1));
  }
  // The ranges are checked after every key is read, so they also cover values set earlier.
  if (tb.duty <= 0 || tb.duty >= 1) line.fail("duty must be between 0 and 1");
  if (tb.volume < 0 || tb.volume > 1) line.fail("vol must be between 0 and 1");
  if (tb.sustain < 0 || tb.sustain > 1) line.fail("sustain must be between 0 and 1");
  if (tb.pan < -1 || tb.pan > 1) line.fail("pan must be between -1 and 1");
  if (tb.attack < 0 || tb.decay < 0 || tb.release < 0)
    line.fail("envelope times cannot be negative");
}

double parsePitch(const SourceLine& line, const std::string& word) {
  // A word starting with a digit is taken as a plain frequency in Hz.
  if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0]))) {
    double hz = parseNumber(line, word);
    if (hz <= 0) line.fail("a frequency must be above 0");
    return hz;
  }
  static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  // Only upper-case letters name notes, because a lower-case 'b' after the letter means flat.
  if (word.empty() || word[0] < 'A' || word[0] > 'G')
    line.fail("'" + word + "' is not a note such as C4 or F#5");
  int semitone = kSemitone[word[0] - 'A'];
  std::size_t i = 1;
  if (i < word.size() && word[i] == '#')
    ++semitone, ++i;
  else if (i < word.size() && word[i] == 'b')
    --semitone, ++i;
  if (i >= word.size()) line.fail("note '" + word + "' needs an octave number");
  int octave = parseInt(line, word.substr(i));
  // For example, "A4" gives midi 69, which is 440 Hz, and "C#5" gives 73, about 554.37 Hz.
  int midi = (octave + 1) * 12 + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

void addNote(std::vector<float>& out, int rate, std::size_t start, double seconds, double startHz,
             double endHz, const Timbre& tb, std::uint32_t& noiseState) {
  // For example, 0.25 s at 44100 Hz rounds to 11025 samples.
  const std::size_t count = static_cast<std::size_t>(std::lround(seconds * rate));
  // The buffer only grows, with zeros, so earlier notes stay in place and this note adds onto
  // them.
  if (out.size() < start + count) out.resize(start + count, 0.0f);
  double phase = 0.0;
  double noiseValue = 0.0;
  // The glide is measured in octaves, so a 220 to 440 Hz glide passes about 311 Hz halfway
  // through.
  const double glide = std::log2(endHz / startHz);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    double hz = startHz * std::pow(2.0, glide * t / seconds);
    if (tb.vibratoHz > 0)
      hz *= std::pow(2.0, tb.vibratoCents / 1200.0 * std::sin(2 * kPi * tb.vibratoHz * t));
    // The phase step is capped at half a cycle a sample, which caps the pitch at half the sample
    // rate.
    const double dt = std::min(hz / rate, 0.5);
    double value = 0.0;
    switch (tb.wave) {
      case Wave::Square:
        // The second polyBlep is shifted by duty so it smooths the falling edge at phase == duty.
        value = (phase < tb.duty ? 1.0 : -1.0) + polyBlep(phase, dt) -
                polyBlep(std::fmod(phase + 1.0 - tb.duty, 1.0), dt);
        break;
      case Wave::Triangle:
        value = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        break;
      case Wave::Saw:
        value = 2.0 * phase - 1.0 - polyBlep(phase, dt);
        break;
      case Wave::Sine:
        value = std::sin(2 * kPi * phase);
        break;
      case Wave::Noise:
        // noiseValue starts at 0 for each note, so noise stays silent until its first cycle
        // completes.
        value = noiseValue;
        break;
    }
    out[start + i] += static_cast<float>(value * tb.volume * envelope(tb, t, seconds));
    phase += dt;
    if (phase >= 1.0) {
      phase -= 1.0;
      // The noise takes a new random level once per cycle, so its "pitch"
      // sets how bright it is, as on old sound chips.
      noiseState ^= noiseState << 13;
      // This is a 32-bit xorshift; a state of 0 stays 0, so the noise would then stay silent.
      noiseState ^= noiseState >> 17;
      noiseState ^= noiseState << 5;
      // The low 16 bits map to -1..+1: 0 gives -1 and 65535 gives +1.
      noiseValue = static_cast<double>(noiseState & 0xffff) / 32767.5 - 1.0;
    }
  }
}

std::vector<std::int16_t> toPcm16(const std::vector<float>& samples, double peakDb) {
  float loudest = 0.0f;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  // For example, peakDb -6 gives about 0.501, so with loudest 2.0 the gain is about 0.25.
  const double gain = loudest > 0 ? std::pow(10.0, peakDb / 20.0) / loudest : 0.0;
  std::vector<std::int16_t> pcm(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i)
    pcm[i] =
        static_cast<std::int16_t>(std::lround(std::clamp(samples[i] * gain, -1.0, 1.0) * 32767.0));
  return pcm;
}

}  // namespace bake
