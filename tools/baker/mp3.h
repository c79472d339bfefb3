// MPEG-1 Layer III encoding of the music through the LAME library.
#pragma once

#include <string>

#include "tools/baker/audio_recipes.h"
#include "tools/baker/file_formats.h"

namespace bake {

// Encodes 44100 Hz stereo PCM as constant-rate joint stereo at kbps kbit/s,
// after an ID3v2.3 tag naming the title and "Gizzwick" as artist, with an
// Info frame so that decoders trim the encoder's delay and padding and a loop
// joins without a gap. Same input, same bytes.
Bytes encodeMp3(const Pcm& pcm, const std::string& title, int kbps);

}  // namespace bake
