#include "audio/mp3_stream.h"

#include <mpg123.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/platform.h"

namespace {

// Reads in a row that give nothing without ending the data: a decoder that
// does this is stuck, and the pass is over.
constexpr int kMostIdleReads = 64;

// Passes started to fill one buffer. Each pass reopens the decoder on the
// whole file, so a track that gives only a few samples a pass would
// otherwise make one poll read the file thousands of times; a track shorter
// than a quarter of a buffer (25 ms) loops with silence between its passes.
constexpr int kMostPassesPerBuffer = 4;

// The smallest Layer III frame there is (8 kbit/s at 24 kHz) takes 24
// bytes: no file holds more frames than its size over that.
constexpr size_t kSmallestFrameBytes = 24;

// The library's audio streams take unsigned samples; the decoder gives
// signed ones. Flipping the top bit turns one into the other, and signed
// silence (0) into the midpoint (0x8000).
void makeUnsigned(unsigned char* pcm, size_t bytes) {
  uint16_t* samples = reinterpret_cast<uint16_t*>(pcm);
  for (size_t i = 0; i < bytes / 2; ++i) samples[i] ^= 0x8000;
}

mpg123_ssize_t readBytes(void* handle, void* out, size_t count) {
  auto& reader = *static_cast<Mp3Stream::Reader*>(handle);
  size_t n = std::min(count, reader.size - reader.position);
  if (n > 0) std::memcpy(out, reader.data + reader.position, n);
  reader.position += n;
  return mpg123_ssize_t(n);
}

// Seeks within the bytes only: a tag that claims more than the file holds
// cannot send the decoder past its end.
off_t seekTo(void* handle, off_t offset, int whence) {
  auto& reader = *static_cast<Mp3Stream::Reader*>(handle);
  int64_t base = whence == SEEK_SET   ? 0
                 : whence == SEEK_CUR ? int64_t(reader.position)
                 : whence == SEEK_END ? int64_t(reader.size)
                                      : -1;
  if (base < 0) return -1;
  int64_t target = base + int64_t(offset);
  if (target < 0 || target > int64_t(reader.size)) return -1;
  reader.position = size_t(target);
  return off_t(target);
}

bool decoderLibraryReady() {
  static const bool ready = mpg123_init() == MPG123_OK;
  return ready;
}

}  // namespace

Mp3Stream::Mp3Stream(const unsigned char* data, size_t size) : reader_{data, size, 0} {}

std::unique_ptr<Mp3Stream> Mp3Stream::createFromMemory(const unsigned char* data, size_t size) {
  if (!data || size == 0 || !decoderLibraryReady()) return nullptr;
  std::unique_ptr<Mp3Stream> stream(new (std::nothrow) Mp3Stream(data, size));
  if (!stream || !stream->openDecoder()) return nullptr;
  return stream;
}

// The decoder finds the first frame itself, past any tag, and resynchronises
// over damage on its own. Its first frame fixes the output format: a file
// whose later frames change rate or channels is converted by the decoder,
// so the audio stream never plays at the wrong speed.
bool Mp3Stream::openDecoder() {
  decoder_ = mpg123_new(nullptr, nullptr);
  if (!decoder_) return false;
  mpg123_param(decoder_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS | MPG123_SKIP_ID3V2, 0);
  // Damage of any length is skipped, to the next frame or the end.
  mpg123_param(decoder_, MPG123_RESYNC_LIMIT, -1, 0);
  if (mpg123_replace_reader_handle(decoder_, readBytes, seekTo, nullptr) != MPG123_OK) return false;

  mpg123_format_none(decoder_);
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i)
    mpg123_format(decoder_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

  int channels = 0, encoding = 0;
  if (!startPass() || mpg123_getformat(decoder_, &rate_, &channels, &encoding) != MPG123_OK)
    return false;
  // The Info frame's count of frames sets the end of gapless decoding, and
  // the decoder walks that count frame by frame whenever it resamples the
  // first frame: a count of billions costs seconds on every pass. A count
  // that the bytes cannot hold is a lie, and the file plays untrimmed.
  if (mpg123_framelength(decoder_) > off_t(reader_.size / kSmallestFrameBytes)) {
    mpg123_param(decoder_, MPG123_ADD_FLAGS, MPG123_IGNORE_STREAMLENGTH, 0);
    if (!startPass() || mpg123_getformat(decoder_, &rate_, &channels, &encoding) != MPG123_OK)
      return false;
  }
  mpg123_frameinfo info{};
  // Only Layer III is music of the game's; anything else stays silent.
  if (mpg123_info(decoder_, &info) != MPG123_OK || info.layer != 3) return false;
  if (rate_ < kBuffersPerSecond || (channels != 1 && channels != 2) ||
      encoding != MPG123_ENC_SIGNED_16)
    return false;
  channels_ = channels;

  mpg123_format_none(decoder_);
  return mpg123_format(decoder_, rate_, channels_ == 2 ? MPG123_STEREO : MPG123_MONO,
                       MPG123_ENC_SIGNED_16) == MPG123_OK;
}

Mp3Stream::~Mp3Stream() {
  stop();
  if (decoder_) mpg123_delete(decoder_);
}

bool Mp3Stream::startPass() {
  reader_.position = 0;
  passBytes_ = 0;
  return mpg123_open_handle(decoder_, &reader_) == MPG123_OK;
}

int Mp3Stream::playEx(int volume, int pan, int speed, bool loop) {
  if (audio_) return 0;
  if (!startPass()) return -1;
  long frequency = speed > 0 ? rate_ * speed / 1000 : rate_;
  audio_ =
      platform::playAudioStream(bufferSamples(), 16, channels_ == 2, int(frequency), volume, pan);
  if (!audio_) return -1;
  loop_ = loop;
  ended_ = false;
  silentBuffers_ = 0;
  return 0;
}

size_t Mp3Stream::decode(unsigned char* out, size_t bytes) {
  size_t got = 0;
  int idleReads = 0;
  int passes = 0;
  while (got < bytes) {
    size_t done = 0;
    int result = mpg123_read(decoder_, out + got, bytes - got, &done);
    got += done;
    passBytes_ += done;
    bool more = result == MPG123_OK || result == MPG123_NEW_FORMAT;
    idleReads = done > 0 ? 0 : idleReads + 1;
    if (more && idleReads < kMostIdleReads) continue;
    // The decodable input has ended: the pass is over.
    if (passBytes_ == 0 || !loop_ || !startPass()) {
      ended_ = true;
      break;
    }
    idleReads = 0;
    if (++passes == kMostPassesPerBuffer) break;
  }
  return got;
}

int Mp3Stream::poll() {
  if (!audio_) return kNotPlaying;
  const size_t bytes = size_t(audio_->len) * channels_ * 2;
  while (void* buffer = platform::getAudioStreamBuffer(audio_)) {
    unsigned char* out = static_cast<unsigned char*>(buffer);
    size_t got = 0;
    if (ended_) {
      // The last samples have played once the driver has gone through both
      // halves of its sample after them.
      if (silentBuffers_ == 0) {
        stop();
        return kFinished;
      }
      --silentBuffers_;
    } else {
      got = decode(out, bytes);
      if (ended_ && passBytes_ == 0) {
        stop();
        return kGaveUp;
      }
      // A buffer the data ended before is itself the first of the silence.
      if (ended_) silentBuffers_ = 2 * std::max(1, audio_->bufcount) - (got == 0 ? 1 : 0);
    }
    std::memset(out + got, 0, bytes - got);
    makeUnsigned(out, bytes);
    platform::freeAudioStreamBuffer(audio_);
  }
  return kFed;
}

void Mp3Stream::stop() {
  if (!audio_) return;
  platform::stopAudioStream(audio_);
  audio_ = nullptr;
}
