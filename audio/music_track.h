// One piece of music: its MP3 file read whole into memory when a screen
// needs it, and played by polling. A track is unloaded, loaded (file and
// decoder ready, nothing sounding) or playing; stopping it frees everything,
// so the next load starts it again from its first sample.
#pragma once

#include <memory>
#include <vector>

#include "audio/mp3_stream.h"

class MusicTrack {
 public:
  enum class State { Unloaded, Loaded, Playing };

  // A track of the file at `path` (relative to the working folder); a
  // looping track goes round until stopped, the others play once.
  MusicTrack(const char* path, bool loop);
  // Stops the track.
  ~MusicTrack();
  MusicTrack(const MusicTrack&) = delete;
  MusicTrack& operator=(const MusicTrack&) = delete;

  // Reads the file and readies its decoder. A track still loaded is stopped
  // first. A file that cannot be read, holds more than 32 MiB or no MP3
  // frame the decoder can play leaves the track unloaded: silent, nothing
  // reported.
  void load();
  // Does nothing unless loaded. The first call after a load starts the
  // track; every call fills the audio stream's free buffers. Called once a
  // frame, or every 10 ms in a blocking wait.
  void playPoll();
  // Stops the track and frees its file and decoder; harmless on a track
  // that is not loaded.
  void stop();

  State state() const;
  // The decoder and its audio stream while loaded, else null.
  const Mp3Stream* stream() const { return stream_.get(); }
  // The bytes of memory held for the file: its size while loaded, none once
  // stopped or after a load that failed.
  size_t heldBytes() const { return image_.capacity(); }

 private:
  // Gives the file's memory back to the allocator, not just its contents.
  void releaseImage();

  const char* path_;
  bool loop_;
  // The file's bytes; the stream reads them, so it goes first.
  std::vector<unsigned char> image_;
  std::unique_ptr<Mp3Stream> stream_;
  bool playing_ = false;
};
