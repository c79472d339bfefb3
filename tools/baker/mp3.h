// MPEG-1 Layer III encoding of the music through the LAME library.
#pragma once

#include <string>

#include "tools/baker/audio_recipes.h"
#include "tools/baker/file_formats.h"

namespace bake {

// Encodes 44100 Hz stereo PCM as constant 128 kbit/s joint stereo, after an
// ID3v2.3 tag naming the title and "Gizzwick" as artist. Same input, same bytes.
Bytes encodeMp3(const Pcm& pcm, const std::string& title);

}  // namespace bake
