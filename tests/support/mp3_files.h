// MP3 files made at test time with the encoder library, in the variants the
// decoder must cope with, and a reference decode to compare the game's
// stream against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Mp3Encoding {
  int rate = 44100;
  int channels = 2;
  double seconds = 1.0;
  bool vbr = false;  // variable bit rate, with a Xing header
  // The Info (or Xing) frame with the encoder's delay and padding, which
  // gapless decoding needs to give back exactly the samples put in.
  bool infoFrame = true;
  // The tone's pitch: a square-ish chord would do, a sine is enough.
  double hertz = 440.0;
};

// The samples `encoding` describes (interleaved, 16-bit), and the MP3 file
// made of them, without tags.
std::vector<int16_t> mp3Tone(const Mp3Encoding& encoding);
std::string encodeMp3(const Mp3Encoding& encoding);

// Tags to put around the frames.
std::string id3v1Tag();
std::string apeTag();
// An ID3v2.3 tag holding a picture of `pictureBytes` bytes.
std::string id3v2Tag(size_t pictureBytes);
// An ID3v2 header alone that claims the largest size the format can write
// (256 MiB), followed by nothing of that.
std::string hugeId3v2Header();
// `count` valid MPEG-1 Layer II frames (44.1 kHz stereo, 128 kbit/s) of
// silence: a file the decoder can read that is not Layer III.
std::string layerTwoFrames(int count);
// The length in bytes of the MPEG audio frame whose header starts at
// `bytes[at]`, or 0 when no valid Layer III header is there.
size_t layerThreeFrameLength(const std::string& bytes, size_t at);

struct Decoded {
  long rate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved
};
// The whole file decoded by the decoder library in its simplest use (every
// byte fed at once, gapless), independently of the game's stream.
Decoded referenceDecode(const std::string& bytes);

std::string readFileBytes(const std::string& path);
