// An MP3 file held in memory, decoded as it plays into one of the game
// library's audio streams. Nothing runs in the background: the owner calls
// poll() often enough (every frame, or every 10 ms in a blocking wait) and
// each call fills whatever buffers the driver has emptied.
#pragma once

#include <allegro.h>

#include <cstddef>
#include <memory>

struct mpg123_handle_struct;

class Mp3Stream {
 public:
  // What poll() reports.
  static constexpr int kNotPlaying = -1;
  static constexpr int kFed = 0;
  static constexpr int kFinished = 1;
  static constexpr int kGaveUp = -2;

  // A stream over the `size` bytes at `data`, which must outlive it; null
  // when the bytes hold no MPEG Layer III frame that the decoder can read,
  // or the decoder cannot start. Tags before, between and after the frames
  // are the decoder's to skip.
  static std::unique_ptr<Mp3Stream> createFromMemory(const unsigned char* data, size_t size);
  // Stops the audio stream and frees the decoder; the bytes stay the
  // caller's.
  ~Mp3Stream();
  Mp3Stream(const Mp3Stream&) = delete;
  Mp3Stream& operator=(const Mp3Stream&) = delete;

  // Starts an audio stream at the file's rate and channels, scaled by
  // `speed` (1000 for the file's own pitch), with buffers of about 100 ms.
  // Each pass over the file starts from its first sample; a looping stream
  // goes round without end. Returns 0, also when already playing, and -1
  // when no audio stream could be started (no sound device, no voice left):
  // the music is then silent.
  int playEx(int volume, int pan, int speed, bool loop);
  // Fills every free buffer. Returns kNotPlaying when no audio stream runs,
  // kFed, kFinished when a non-looping stream has just played out and
  // stopped, or kGaveUp when a whole pass over the file gave no sample (the
  // stream is then stopped).
  int poll();
  // Whether an audio stream is running.
  bool isPlaying() const { return audio_ != nullptr; }
  // Stops the audio stream, if any. The next playEx starts from the first
  // sample.
  void stop();

  // The output format, fixed at the first frame: later frames of another
  // rate or channel count are converted by the decoder.
  long rate() const { return rate_; }
  int channels() const { return channels_; }
  // Samples per channel in one buffer of the audio stream.
  int bufferSamples() const { return int(rate_ / kBuffersPerSecond); }

 private:
  // About 100 ms of sound a buffer: long enough that a frame's feed at
  // 60 Hz, or a wait's at 100 Hz, is never late, and short enough that a
  // stop or a pause is heard at once.
  static constexpr long kBuffersPerSecond = 10;

  Mp3Stream(const unsigned char* data, size_t size);
  // Opens the decoder afresh on the first byte: gapless decoding drops the
  // encoder's delay again, so each pass gives exactly the track's samples.
  bool startPass();
  // Fills `bytes` of `out` from the decoder, starting new passes as the
  // data ends. Returns the bytes of PCM written; fewer than asked when a
  // non-looping stream's data ended, a pass gave nothing, or a track far
  // shorter than a buffer went round as often as one buffer allows.
  size_t decode(unsigned char* out, size_t bytes);
  // Starts the decoder on the bytes and fixes the output format at the
  // first frame; false when there is no Layer III frame to play.
  bool openDecoder();

 public:
  // The file's bytes as the decoder reads them, through the calls of a
  // file: every read and seek is kept within them.
  struct Reader {
    const unsigned char* data;
    size_t size;
    size_t position;
  };

 private:
  Reader reader_;

  mpg123_handle_struct* decoder_ = nullptr;
  long rate_ = 0;
  int channels_ = 0;

  AUDIOSTREAM* audio_ = nullptr;
  bool loop_ = false;
  // Bytes of PCM decoded in the current pass.
  size_t passBytes_ = 0;
  // The data has ended: the pass is over and no more comes.
  bool ended_ = false;
  // Buffers of silence still to hand back before the last samples have
  // surely played.
  int silentBuffers_ = 0;
};
