// Measures what the game played into the recorded WAV against a decode of
// one of its music files.
//
//   sound_check rms WAV FROM TO            the level between two moments
//   sound_check match WAV MP3 FROM TO      where in [FROM, TO] the tune's first
//                                          two seconds begin: time, correlation
//   sound_check compare WAV MP3 AT SECONDS the recording from AT against the
//                                          tune from its start: correlation,
//                                          level ratio, dominant frequencies
//
// The sound device's file sink writes unsigned 16-bit samples under a header
// that says signed: the top bit is flipped back before measuring. Levels
// are the RMS of a mono mix in 16-bit units.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/mp3_files.h"

namespace {

struct Mono {
  double rate = 0;
  std::vector<float> samples;
  size_t at(double seconds) const {
    return size_t(std::clamp(seconds * rate, 0.0, double(samples.size())));
  }
};

uint32_t little(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}

Mono readRecording(const char* path) {
  std::string bytes = readFileBytes(path);
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0) throw std::string("not a WAV file");
  Mono mono;
  int channels = 0, bits = 0;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    std::string id = bytes.substr(at, 4);
    uint32_t size = little(bytes, at + 4, 4);
    if (id == "fmt ") {
      channels = int(little(bytes, at + 10, 2));
      mono.rate = little(bytes, at + 12, 4);
      bits = int(little(bytes, at + 22, 2));
    } else if (id == "data") {
      at += 8;
      break;
    }
    at += 8 + size;
  }
  if (bits != 16 || channels < 1) throw std::string("not a 16-bit recording");
  for (size_t i = at; i + 2 * channels <= bytes.size(); i += 2 * channels) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) sum += int16_t(little(bytes, i + 2 * c, 2) ^ 0x8000);
    mono.samples.push_back(sum / channels);
  }
  return mono;
}

// The tune at the recording's rate.
Mono readTune(const char* path, double rate) {
  Decoded decoded = referenceDecode(readFileBytes(path));
  if (decoded.channels < 1) throw std::string("the tune does not decode");
  std::vector<float> own;
  for (size_t i = 0; i + decoded.channels <= decoded.samples.size(); i += decoded.channels) {
    float sum = 0;
    for (int c = 0; c < decoded.channels; ++c) sum += decoded.samples[i + c];
    own.push_back(sum / decoded.channels);
  }
  Mono mono;
  mono.rate = rate;
  const double step = double(decoded.rate) / rate;
  for (double x = 0; x + 1 < own.size(); x += step) {
    size_t i = size_t(x);
    double f = x - i;
    mono.samples.push_back(float(own[i] * (1 - f) + own[i + 1] * f));
  }
  return mono;
}

double rms(const Mono& m, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(m.samples[i]) * m.samples[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

// Normalised correlation of `count` samples of a from `i` and b from `j`.
double correlation(const Mono& a, size_t i, const Mono& b, size_t j, size_t count, size_t step) {
  double ab = 0, aa = 0, bb = 0;
  for (size_t k = 0; k < count; k += step) {
    double x = a.samples[i + k], y = b.samples[j + k];
    ab += x * y;
    aa += x * x;
    bb += y * y;
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// The strongest frequency from 60 Hz to 2 kHz, by the Goertzel filter.
double dominantHertz(const Mono& m, size_t from, size_t count) {
  double best = 0, bestPower = -1;
  for (double hz = 60; hz <= 2000; hz += 1) {
    const double w = 2 * M_PI * hz / m.rate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (size_t k = 0; k < count; ++k) {
      double s = m.samples[from + k] + c * s1 - s2;
      s2 = s1;
      s1 = s;
    }
    double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    if (power > bestPower) bestPower = power, best = hz;
  }
  return best;
}

int run(int argc, char** argv) {
  const std::string command = argc > 2 ? argv[1] : "";
  if (command == "rms" && argc == 5) {
    Mono rec = readRecording(argv[2]);
    std::printf("%.1f\n", rms(rec, rec.at(std::atof(argv[3])), rec.at(std::atof(argv[4]))));
    return 0;
  }
  if (command == "match" && argc == 6) {
    Mono rec = readRecording(argv[2]);
    Mono tune = readTune(argv[3], rec.rate);
    const size_t length = size_t(2 * rec.rate);
    size_t from = rec.at(std::atof(argv[4])), to = rec.at(std::atof(argv[5]));
    to = std::min(to, rec.samples.size() - std::min(rec.samples.size(), length));
    double best = -2;
    size_t bestAt = from;
    // A coarse search every fourth sample, then a fine one around the best.
    for (size_t i = from; i < to; i += 4) {
      double c = correlation(rec, i, tune, 0, length, 8);
      if (c > best) best = c, bestAt = i;
    }
    size_t coarse = bestAt;
    best = -2;
    for (size_t i = coarse > 4 ? coarse - 4 : 0; i <= std::min(to, coarse + 4); ++i) {
      double c = correlation(rec, i, tune, 0, length, 1);
      if (c > best) best = c, bestAt = i;
    }
    std::printf("%.3f %.3f\n", bestAt / rec.rate, best);
    return 0;
  }
  if (command == "compare" && argc == 6) {
    Mono rec = readRecording(argv[2]);
    Mono tune = readTune(argv[3], rec.rate);
    size_t at = rec.at(std::atof(argv[4]));
    size_t count = std::min(
        {size_t(std::atof(argv[5]) * rec.rate), rec.samples.size() - at, tune.samples.size()});
    std::printf("%.3f %.3f %.0f %.0f\n", correlation(rec, at, tune, 0, count, 1),
                rms(rec, at, at + count) / rms(tune, 0, count), dominantHertz(rec, at, count),
                dominantHertz(tune, 0, count));
    return 0;
  }
  std::fprintf(stderr, "usage: see the top of sound_check.cpp\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::string& message) {
    std::fprintf(stderr, "sound_check: %s\n", message.c_str());
    return 2;
  }
}
