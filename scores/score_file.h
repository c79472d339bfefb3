// "hi.dat" on the disk: reading it without ever blocking, and replacing it
// under a lock so that two games saving at once take turns.
//
// These are plain system calls on real files, in the game and in the tests
// alike: there is nothing here for the headless double to stand in for.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

constexpr size_t kScoreFileSize = 35;

// What a look at the file found.
struct ScoreFileContent {
  enum class State {
    // Nothing there (a link to nothing counts as nothing).
    Missing,
    // Something there that cannot be opened as a file: no permission, a
    // FIFO, a device, a socket. It is not ours to write over.
    Unreadable,
    // Opened, but the read failed (a folder gives this).
    ReadError,
    // Read: `length` bytes, the first ones of the file, no more than 35.
    Read,
  };
  State state = State::Missing;
  size_t length = 0;
  unsigned char bytes[kScoreFileSize] = {};
  // Why the file cannot be read, for the player; empty when it was read or
  // is missing.
  std::string problem;
};

// Reads the first 35 bytes of the file at `path`, following links. Only a
// regular file or a folder is ever opened, and without waiting for a
// writer, so a FIFO or a device cannot hang the game or be disturbed.
ScoreFileContent readScoreFile(const std::string& path);

// Why the existing file at `path` would not be written over (read-only,
// read-only file system), or empty when it would be.
std::string whyNotWritable(const std::string& path);

// Fills the 35 bytes to write from what the file holds now.
using ScoreFileUpdate =
    std::function<void(const ScoreFileContent& now, unsigned char (&out)[kScoreFileSize])>;

// Rewrites the file at `path` with the 35 bytes `update` makes from what it
// holds at this moment, read under the lock that every game's save takes.
// A link is followed and its target rewritten. The new bytes go to a
// temporary file beside the target, renamed over it once complete, so a
// failure or a kill leaves the old file whole; where the folder cannot be
// written into but the file can, the file is rewritten in place instead.
// A file that cannot be read, or that is read-only, is left as it is. The
// leftovers of a save that was killed half way are removed.
// Returns why the file was not written, or empty on success.
std::string writeScoreFile(const std::string& path, const ScoreFileUpdate& update);
