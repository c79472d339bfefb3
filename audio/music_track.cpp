#include "audio/music_track.h"

#include <cstdint>
#include <fstream>
#include <new>

#include "audio/voice.h"

namespace {

// The game's tunes are well under a megabyte; a file this big is not one of
// them, and holding it would only cost memory.
constexpr int64_t kLargestFile = int64_t(32) << 20;

// The whole file, or nothing when it cannot be read or is too big. The
// count the read gives is what is kept: a file that shrank meanwhile is not
// padded out.
std::vector<unsigned char> readWholeFile(const char* path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return {};
  std::streamoff size = file.tellg();
  if (size <= 0 || int64_t(size) > kLargestFile) return {};
  std::vector<unsigned char> bytes;
  try {
    bytes.resize(size_t(size));
  } catch (const std::bad_alloc&) {
    return {};
  }
  file.seekg(0);
  file.read(reinterpret_cast<char*>(bytes.data()), size);
  bytes.resize(size_t(file.gcount()));
  return bytes;
}

}  // namespace

MusicTrack::MusicTrack(const char* path, bool loop) : path_(path), loop_(loop) {}

MusicTrack::~MusicTrack() { stop(); }

void MusicTrack::load() {
  // A stream still sounding would go on under the new one.
  stop();
  image_ = readWholeFile(path_);
  stream_ = Mp3Stream::createFromMemory(image_.data(), image_.size());
  if (!stream_) releaseImage();
}

void MusicTrack::playPoll() {
  if (!stream_) return;
  if (!playing_) {
    // Without a sound device or a free voice the track still counts as
    // playing, silently: nobody is told.
    stream_->playEx(kFullVolume, kCentre, kOwnPitch, loop_);
    playing_ = true;
  }
  stream_->poll();
}

void MusicTrack::stop() {
  if (playing_) {
    stream_->stop();
    playing_ = false;
  }
  stream_.reset();
  releaseImage();
}

// Assigning an empty list would only clear the bytes and keep their room:
// each of the four tracks would hold its file's size for good once it had
// played, and a load would read the new copy while the old room was still
// held, so the heap kept space for two copies of every tune.
void MusicTrack::releaseImage() { std::vector<unsigned char>().swap(image_); }

MusicTrack::State MusicTrack::state() const {
  return playing_ ? State::Playing : stream_ ? State::Loaded : State::Unloaded;
}
