/*
 * Turns text recipes into PCM. renderSound reads a sound's lines into one mono float mix at its
 * chosen rate, placing each tone at a sample offset with addNote. renderScore reads a score's
 * settings and voices; each voice renders its notes at once into its own buffer at 44100 Hz,
 * through playWords, which holds "[" groups until "]xN" replays them, and playToken, which splits
 * PITCH:BEATS into chord members and glides. The voices are then panned into a stereo mix cut or
 * padded to the length, wrapped when looping, and faded. Both paths end by handing the float mix
 * and peak to toPcm16.
 */
#include "tools/baker/audio_recipes.h"

#include <algorithm>
#include <cmath>

#include "tools/baker/synth.h"
#include "tools/baker/text_source.h"

namespace bake {

namespace {

// Every score voice and the final stereo mix use this rate; playToken turns beats into samples
// with it.
constexpr int kMusicRate = 44100;

// Shared by sounds and scores, and the last peak line wins: -3 and -1 pass, -0.5 fails.
double parsePeak(const SourceLine& line, const std::vector<std::string>& words) {
  if (words.size() != 2) line.fail("usage: peak DBFS");
  double peak = parseNumber(line, words[1]);
  // The effects play at full volume over the music; leave headroom.
  if (peak > -1.0) line.fail("peak must be -1 dBFS or quieter");
  return peak;
}

// One score voice: the timbre from its voice line, its own mono buffer, where its next note
// starts, its own noise state for addNote, and the stack of unclosed "[" groups.
struct Voice {
  Timbre timbre;
  std::vector<float> samples;
  std::size_t cursor = 0;  // in samples
  std::uint32_t noise = 0x2545f491u;
  // Innermost group last, so nested brackets close in order.
  std::vector<std::vector<std::string>> pending;  // open "[" groups
};

}  // namespace

Pcm renderSound(const std::string& path) {
  Pcm pcm;
  pcm.rate = 22050;
  pcm.channels = 1;
  double peak = -3.0;
  std::vector<float> mix;
  // cursor is where the next plain tone or rest begins; lastStart is where the previous tone
  // began, so a "with tone" lines up under it.
  std::size_t cursor = 0;
  std::size_t lastStart = 0;
  std::uint32_t noise = 0x2545f491u;
  bool anyTone = false;

  for (const auto& line : readLines(path)) {
    auto words = splitWords(line.text);
    if (words[0] == "rate") {
      // Tones are placed in samples counted at pcm.rate, so changing the rate after one would
      // misplace them.
      if (words.size() != 2 || anyTone) line.fail("'rate N' must come before the tones");
      pcm.rate = parseInt(line, words[1]);
      if (pcm.rate < 8000 || pcm.rate > 48000) line.fail("rate must be between 8000 and 48000");
    } else if (words[0] == "peak") {
      peak = parsePeak(line, words);
    } else if (words[0] == "rest") {
      if (words.size() != 2) line.fail("usage: rest SECONDS");
      // At 22050, "rest 0.02" moves the cursor 441 samples; the resize keeps trailing silence even
      // if nothing follows.
      cursor += static_cast<std::size_t>(std::lround(parseNumber(line, words[1]) * pcm.rate));
      if (mix.size() < cursor) mix.resize(cursor, 0.0f);
    } else if (words[0] == "tone" ||
               (words[0] == "with" && words.size() > 1 && words[1] == "tone")) {
      bool layered = words[0] == "with";
      // With "with" dropped, the rest parses exactly like a plain tone line.
      if (layered) words.erase(words.begin());
      if (layered && !anyTone) line.fail("'with' needs a tone before it");
      // Options come out first, so what remains must be exactly tone WAVE PITCH SECONDS.
      Options options = takeOptions(line, words);
      if (words.size() != 4) line.fail("usage: tone WAVE PITCH[>PITCH] SECONDS [options]");
      Timbre timbre;
      timbre.wave = parseWave(line, words[1]);
      applyTimbreOptions(line, options, timbre);
      // "C5>C6" glides from C5 to C6; without '>' both ends take the whole word's pitch.
      auto glide = words[2].find('>');
      double from = parsePitch(line, words[2].substr(0, glide));
      double to = glide == std::string::npos ? from : parsePitch(line, words[2].substr(glide + 1));
      double seconds = parseNumber(line, words[3]);
      if (seconds <= 0) line.fail("a tone needs a length above 0");
      // The cursor only moves forward: a 0.08 s tone at 22050 ends at 1764, and a 0.05 s "with
      // tone" under it ends at 1103, so the cursor stays at 1764.
      std::size_t start = layered ? lastStart : cursor;
      addNote(mix, pcm.rate, start, seconds, from, to, timbre, noise);
      lastStart = start;
      cursor = std::max(cursor, start + static_cast<std::size_t>(std::lround(seconds * pcm.rate)));
      anyTone = true;
    } else {
      line.fail("expected rate, peak, tone, with tone or rest");
    }
  }
  // A file of rests and settings alone is refused.
  if (!anyTone) throw BakeError(path + ": a sound needs at least one tone");
  pcm.samples = toPcm16(mix, peak);
  return pcm;
}

namespace {

// Plays the note words of one line on a voice; "[" groups are kept until
// their "]xN" closes them, so a repeat may run over several lines.
void playWords(const SourceLine& line, Voice& voice, const std::vector<std::string>& words,
               double secondsPerBeat);

// "C4+E4+G4:2" at tempo 140 lasts 2 * 60/140 = 0.857 s; all three notes start at the same cursor,
// then the cursor moves once by 37800 samples.
void playToken(const SourceLine& line, Voice& voice, const std::string& token,
               double secondsPerBeat) {
  auto colon = token.rfind(':');
  if (colon == std::string::npos) line.fail("'" + token + "' should be PITCH:BEATS");
  double beats = parseFraction(line, token.substr(colon + 1));
  if (beats <= 0) line.fail("'" + token + "' needs a length above 0");
  double seconds = beats * secondsPerBeat;
  std::string pitches = token.substr(0, colon);
  // A rest writes nothing but still advances the cursor below.
  if (pitches != "r") {
    std::size_t from = 0;
    while (from <= pitches.size()) {
      auto plus = pitches.find('+', from);
      std::string one =
          pitches.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
      auto glide = one.find('>');
      double a = parsePitch(line, one.substr(0, glide));
      double b = glide == std::string::npos ? a : parsePitch(line, one.substr(glide + 1));
      addNote(voice.samples, kMusicRate, voice.cursor, seconds, a, b, voice.timbre, voice.noise);
      if (plus == std::string::npos) break;
      from = plus + 1;
    }
  }
  voice.cursor += static_cast<std::size_t>(std::lround(seconds * kMusicRate));
  // Grows the buffer so a closing rest still lengthens the voice.
  if (voice.samples.size() < voice.cursor) voice.samples.resize(voice.cursor, 0.0f);
}

// Words inside a group go to the innermost group. When "]xN" closes a nested group, its replay
// lands in the enclosing group, so "[ [ a ]x2 ]x3" plays a six times.
void playWords(const SourceLine& line, Voice& voice, const std::vector<std::string>& words,
               double secondsPerBeat) {
  for (const auto& word : words) {
    if (word == "[") {
      voice.pending.emplace_back();
    } else if (word.size() >= 3 && word[0] == ']' && word[1] == 'x') {
      if (voice.pending.empty()) line.fail("']xN' without its '['");
      int times = parseInt(line, word.substr(2));
      if (times < 1) line.fail("a repeat count is 1 or more");
      // Moved out and popped before replaying, so the replay sees the enclosing group, or none, as
      // innermost.
      auto group = std::move(voice.pending.back());
      voice.pending.pop_back();
      for (int i = 0; i < times; ++i) playWords(line, voice, group, secondsPerBeat);
    } else if (!voice.pending.empty()) {
      voice.pending.back().push_back(word);
    } else {
      playToken(line, voice, word, secondsPerBeat);
    }
  }
}

}  // namespace

Music renderScore(const std::string& path) {
  Music music;
  music.pcm.rate = kMusicRate;
  music.pcm.channels = 2;
  // Zero means no tempo yet; the voice line refuses to start until one is set.
  double tempo = 0.0;
  double peak = -3.0;
  double lengthBeats = 0.0;
  double fadeSeconds = 0.0;
  bool loops = false;
  std::vector<Voice> voices;
  // Kept so the unclosed-bracket error after the loop can point at the file's last line.
  SourceLine lastLine;

  for (const auto& line : readLines(path)) {
    lastLine = line;
    auto words = splitWords(line.text);
    const std::string& key = words[0];
    if (key == "title") {
      // The title is taken from the raw text, so "Main Level" keeps its inner space; leading
      // blanks are trimmed next.
      music.title = line.text.substr(line.text.find("title") + 5);
      music.title.erase(0, music.title.find_first_not_of(" \t"));
    } else if (key == "tempo") {
      // Notes render to samples as they are read, using 60/tempo, so the tempo must be fixed
      // first.
      if (words.size() != 2 || !voices.empty())
        line.fail("'tempo BPM' must come before the voices");
      tempo = parseNumber(line, words[1]);
      if (tempo <= 0) line.fail("tempo must be above 0");
    } else if (key == "peak") {
      peak = parsePeak(line, words);
    } else if (key == "length") {
      if (words.size() != 2) line.fail("usage: length BEATS");
      lengthBeats = parseFraction(line, words[1]);
    } else if (key == "loop") {
      if (words.size() != 1) line.fail("'loop' takes no value");
      loops = true;
    } else if (key == "bitrate") {
      if (words.size() != 2) line.fail("usage: bitrate KBPS");
      music.kbps = parseInt(line, words[1]);
      if (music.kbps != 128 && music.kbps != 160 && music.kbps != 192 && music.kbps != 256)
        line.fail("bitrate must be 128, 160, 192 or 256");
    } else if (key == "fade") {
      if (words.size() != 2) line.fail("usage: fade SECONDS");
      fadeSeconds = parseNumber(line, words[1]);
    } else if (key == "voice") {
      if (tempo <= 0) line.fail("set the tempo before the first voice");
      // Once a new voice starts, a group left open on the one before would never be played.
      if (!voices.empty() && !voices.back().pending.empty())
        line.fail("the voice before this one has an open '['");
      Options options = takeOptions(line, words);
      if (words.size() != 3) line.fail("usage: voice NAME WAVE [options]");
      Voice voice;
      voice.timbre.wave = parseWave(line, words[2]);
      applyTimbreOptions(line, options, voice.timbre);
      voices.push_back(std::move(voice));
    } else {
      if (voices.empty()) line.fail("notes before any 'voice' line");
      // Any other first word counts as notes of the latest voice, so a misspelt key fails as a
      // note.
      playWords(line, voices.back(), words, 60.0 / tempo);
    }
  }
  if (voices.empty()) throw BakeError(path + ": a score needs at least one voice");
  if (!voices.back().pending.empty()) lastLine.fail("a '[' is never closed");
  if (music.title.empty()) throw BakeError(path + ": a score needs a title");
  if (loops && lengthBeats <= 0) throw BakeError(path + ": a looping score needs its length");
  if (loops && fadeSeconds > 0) throw BakeError(path + ": a looping score cannot fade out");

  std::size_t frames = 0;
  for (const auto& v : voices) frames = std::max(frames, v.samples.size());
  // A set length overrides the longest voice: length 32 at tempo 140 gives 604800 frames, cutting
  // or padding every voice.
  if (lengthBeats > 0)
    frames = static_cast<std::size_t>(std::lround(lengthBeats * 60.0 / tempo * kMusicRate));

  std::vector<float> mix(frames * 2, 0.0f);
  for (const auto& v : voices) {
    // Equal-power pan: a voice keeps its loudness wherever it sits.
    const double angle = (v.timbre.pan + 1.0) * 3.14159265358979323846 / 4.0;
    const float left = static_cast<float>(std::cos(angle) * std::sqrt(2.0));
    const float right = static_cast<float>(std::sin(angle) * std::sqrt(2.0));
    // A looping tune is played round a circle: whatever rings past the end
    // (an echo, a last release) sounds again over the start, just as it
    // will when the game jumps back, so the seam is as smooth as any bar.
    const std::size_t last = loops ? v.samples.size() : std::min(frames, v.samples.size());
    for (std::size_t i = 0; i < last; ++i) {
      const std::size_t at = i % frames;
      mix[2 * at] += v.samples[i] * left;
      mix[2 * at + 1] += v.samples[i] * right;
    }
  }
  // Capped at frames; with no fade line fadeFrames is 0 and the loop below never runs, so nothing
  // divides by zero.
  const std::size_t fadeFrames =
      std::min(frames, static_cast<std::size_t>(std::lround(fadeSeconds * kMusicRate)));
  for (std::size_t i = frames - fadeFrames; i < frames; ++i) {
    // Linear ramp: fade 1.5 covers 66150 frames, from level 1 on the first down to 1/66150 on the
    // last.
    const float level = static_cast<float>(frames - i) / static_cast<float>(fadeFrames);
    mix[2 * i] *= level;
    mix[2 * i + 1] *= level;
  }
  music.pcm.samples = toPcm16(mix, peak);
  return music;
}

}  // namespace bake
