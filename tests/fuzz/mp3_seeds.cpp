// Writes the seed corpus of the MP3 stream's fuzz target: short files in a
// few of the variants the decoder meets, made with the encoder library.
// Usage: mp3_seeds FOLDER
#include <fstream>
#include <string>

#include "tests/support/mp3_files.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
  };
  Mp3Encoding stereo;
  stereo.seconds = 0.2;
  Mp3Encoding mono = stereo;
  mono.channels = 1;
  mono.rate = 22050;
  Mp3Encoding low = mono;
  low.rate = 8000;
  Mp3Encoding vbr = stereo;
  vbr.vbr = true;
  Mp3Encoding plain = stereo;
  plain.infoFrame = false;
  write("stereo.mp3", encodeMp3(stereo));
  write("mono.mp3", encodeMp3(mono));
  write("low.mp3", encodeMp3(low));
  write("vbr.mp3", encodeMp3(vbr) + id3v1Tag());
  write("tags.mp3", id3v2Tag(200) + encodeMp3(plain) + apeTag());
  write("two_formats.mp3", encodeMp3(plain) + encodeMp3(mono));
  write("layer_two.mp3", layerTwoFrames(3));
  return 0;
}
