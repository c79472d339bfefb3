// Byte layouts of the files the game loads, and of the review sheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/baker/image.h"

namespace bake {

using Bytes = std::vector<std::uint8_t>;

// A 24-bit uncompressed Windows bitmap: BITMAPINFOHEADER, BI_RGB, rows
// bottom-up and padded to four bytes, which is what the game's loader reads.
Bytes encodeBmp(const Image& image);

// A 16-bit PCM WAV; samples are interleaved when there is more than one channel.
Bytes encodeWav(const std::vector<std::int16_t>& samples, int channels, int rate);

// An RGB PNG with stored (uncompressed) deflate blocks: it is only for people
// to look at, so size does not matter and no compression library is needed.
// With `clearIsTransparent` it is RGBA instead, the mask colour see-through,
// as a desktop icon must be.
Bytes encodePng(const Image& image, bool clearIsTransparent = false);

// Writes the bytes, creating the folders on the way; throws BakeError on failure.
void writeFile(const std::string& path, const Bytes& bytes);

}  // namespace bake
