// Fuzzes the music's decoding: any bytes given to the MP3 stream must make
// a stream or none, and a second of polls must neither crash, overrun a
// buffer nor hand the audio stream anything but whole buffers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "audio/mp3_stream.h"
#include "platform/headless.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  headless::reset();
  platform::installSound();
  auto stream = Mp3Stream::createFromMemory(data, size);
  if (!stream) return 0;
  if (stream->channels() != 1 && stream->channels() != 2) std::abort();
  if (stream->playEx(255, 128, 1000, size % 2 == 0) != 0) std::abort();
  for (int i = 0; i < 100; ++i) {
    int result = stream->poll();
    if (result != Mp3Stream::kFed) break;
    headless::advance(10);
  }
  const auto& record = headless::streams().at(0);
  if (record.pcm.size() % (size_t(record.length) * stream->channels() * 2) != 0) std::abort();
  return 0;
}
