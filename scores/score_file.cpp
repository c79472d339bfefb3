#include "scores/score_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>

namespace {

// A save writes its new table to the target's name with this and six
// characters of mkstemp's choosing: a name no player gives a file, so that
// the clean-up of a killed save never takes a copy of the player's own.
const char kTempInfix[] = ".saving-";
constexpr size_t kTempRandom = 6;
// Saves take turns on a file of this name beside the target.
const char kLockSuffix[] = ".lock";

// A save holds the lock for a moment. One held for seconds belongs to a game
// that is stopped, and waiting on it would hang this one's exit for good.
constexpr int kLockTries = 500;
constexpr long kLockPauseNs = 10 * 1000 * 1000;

std::string describe(int error) {
  char buffer[128];
  return strerror_r(error, buffer, sizeof buffer);
}

// Closes the descriptor it holds when it goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

bool openable(mode_t mode) { return S_ISREG(mode) || S_ISDIR(mode); }

// Opens what is at `path` with `flags`, or says in `content` why not. A FIFO
// or a device is never opened: opening one can wait for a writer or act on
// the device. The check is made again on what was opened, in case the file
// changed in between, and O_NONBLOCK keeps that open from waiting.
int openExisting(const std::string& path, int flags, ScoreFileContent& content) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      content.state = ScoreFileContent::State::Unreadable;
      content.problem = describe(errno);
    }
    return -1;
  }
  if (!openable(st.st_mode)) {
    content.state = ScoreFileContent::State::Unreadable;
    content.problem = "not a regular file";
    return -1;
  }
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    content.state = ScoreFileContent::State::Unreadable;
    content.problem = describe(errno);
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !openable(st.st_mode)) {
    ::close(fd);
    content.state = ScoreFileContent::State::Unreadable;
    content.problem = "not a regular file";
    return -1;
  }
  return fd;
}

// Reads the first bytes of the open file into `content`.
void readFrom(int fd, ScoreFileContent& content) {
  size_t got = 0;
  while (got < kScoreFileSize) {
    ssize_t n = ::pread(fd, content.bytes + got, kScoreFileSize - got, off_t(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      content.state = ScoreFileContent::State::ReadError;
      content.problem = describe(errno);
      return;
    }
    if (n == 0) break;
    got += size_t(n);
  }
  content.state = ScoreFileContent::State::Read;
  content.length = got;
}

bool writeAll(int fd, const unsigned char* bytes, size_t size, off_t at) {
  while (size > 0) {
    ssize_t n = ::pwrite(fd, bytes, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes += n;
    size -= size_t(n);
    at += n;
  }
  return true;
}

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows `path` through its links to the file itself, which may not exist
// yet (a link to nothing gets its target created). Saving through a link
// must replace what it points to, never the link.
bool resolveLinks(std::string& path, std::string& problem) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    char target[PATH_MAX];
    ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    if (n < 0 || size_t(n) >= sizeof target) {
      problem = "cannot follow the link (" + describe(n < 0 ? errno : ENAMETOOLONG) + ")";
      return false;
    }
    std::string next(target, size_t(n));
    if (next[0] != '/') next.insert(0, folderOf(path) + "/");
    path = next;
  }
  problem = "cannot follow the link (" + describe(ELOOP) + ")";
  return false;
}

enum class Lock { Held, Busy, Unsupported };

Lock lockExclusively(int fd, int& tries) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Lock::Held;
    if (errno == EINTR) continue;
    // A file system without locks: saving unguarded beats not saving.
    if (errno != EWOULDBLOCK) return Lock::Unsupported;
    if (++tries >= kLockTries) return Lock::Busy;
    struct timespec pause = {0, kLockPauseNs};
    ::nanosleep(&pause, nullptr);
  }
}

// The lock file beside the target. The holder removes it before letting go,
// so a game that was waiting on it finds, once it gets it, that it holds a
// file nobody else will look at, and takes the new one instead.
class LockFile {
 public:
  explicit LockFile(std::string path) : path_(std::move(path)) {}
  ~LockFile() {
    if (owned_) ::unlink(path_.c_str());
  }
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  // Empty once the lock is taken, or why it could not be.
  std::string take() {
    int tries = 0;
    for (;;) {
      fd_.reset(
          ::open(path_.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644));
      if (fd_.get() < 0) return "cannot make " + nameOf(path_) + " (" + describe(errno) + ")";
      Lock lock = lockExclusively(fd_.get(), tries);
      if (lock == Lock::Busy) return "another game held it for too long";
      owned_ = true;
      if (lock == Lock::Unsupported) return "";
      struct stat held, named;
      if (::fstat(fd_.get(), &held) == 0 && ::lstat(path_.c_str(), &named) == 0 &&
          held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
        locked_ = true;
        return "";
      }
      owned_ = false;
      if (++tries >= kLockTries) return "another game held it for too long";
    }
  }
  // Whether no other game can be saving now.
  bool locked() const { return locked_; }

 private:
  std::string path_;
  Fd fd_;
  bool owned_ = false;
  bool locked_ = false;
};

// Every temporary file is written by a game that holds the lock, so one that
// the holder finds belongs to a save that was killed before its rename.
void removeLeftovers(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const std::string prefix = name + kTempInfix;
  // cppcheck-suppress readdirCalled ; readdir_r is deprecated, and this stream is ours alone
  while (const dirent* entry = ::readdir(dir)) {
    const std::string found = entry->d_name;
    if (found.size() != prefix.size() + kTempRandom || found.compare(0, prefix.size(), prefix) != 0)
      continue;
    bool random = true;
    for (size_t i = prefix.size(); i < found.size(); ++i)
      random = random && std::isalnum(static_cast<unsigned char>(found[i]));
    struct stat st;
    if (random && ::fstatat(::dirfd(dir), found.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode))
      ::unlinkat(::dirfd(dir), found.c_str(), 0);
  }
  ::closedir(dir);
}

// Whether the file there now may be written over; empty when so.
std::string refusal(const std::string& target, const ScoreFileContent& now) {
  switch (now.state) {
    case ScoreFileContent::State::Unreadable:
    case ScoreFileContent::State::ReadError:
      return "cannot read it (" + now.problem + ")";
    case ScoreFileContent::State::Read: {
      std::string why = whyNotWritable(target);
      return why.empty() ? why : "cannot write it (" + why + ")";
    }
    case ScoreFileContent::State::Missing:
      break;
  }
  return "";
}

// The rename is on the disk only once the folder is.
void syncFolder(const std::string& folder) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

std::string replaceFile(const std::string& target, const ScoreFileUpdate& update) {
  const std::string folder = folderOf(target);
  LockFile lock(target + kLockSuffix);
  std::string problem = lock.take();
  if (!problem.empty()) return problem;
  if (lock.locked()) removeLeftovers(folder, nameOf(target));

  ScoreFileContent now = readScoreFile(target);
  problem = refusal(target, now);
  if (!problem.empty()) return problem;
  struct stat old;
  const bool existed =
      now.state != ScoreFileContent::State::Missing && ::stat(target.c_str(), &old) == 0;
  unsigned char bytes[kScoreFileSize];
  update(now, bytes);

  std::string temp = target + kTempInfix + std::string(kTempRandom, 'X');
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return "cannot make a file beside it (" + describe(errno) + ")";
  // mkstemp makes the file private to its owner; keep the old file's access
  // rights, or give a new one the usual readable ones.
  ::fchmod(fd, existed ? (old.st_mode & 07777) : 0644);
  int error = 0;
  if (!writeAll(fd, bytes, sizeof bytes, 0) || ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return "cannot write the new table (" + describe(error) + ")";
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    error = errno;
    ::unlink(temp.c_str());
    return "cannot put the new table in its place (" + describe(error) + ")";
  }
  syncFolder(folder);
  return "";
}

// Where no new file can be made beside the target, the only way to save is
// to write over it; a failure half way may then leave a mix of the two
// tables, which still beats never saving at all. The lock is the file's own:
// every game that saves here rewrites this same file rather than replacing
// it.
std::string rewriteInPlace(const std::string& target, int folderError,
                           const ScoreFileUpdate& update) {
  ScoreFileContent now = readScoreFile(target);
  if (now.state == ScoreFileContent::State::Missing)
    return "cannot make it in its folder (" + describe(folderError) + ")";
  std::string problem = refusal(target, now);
  if (!problem.empty()) return problem;

  now = ScoreFileContent{};
  Fd fd(openExisting(target, O_RDWR, now));
  if (fd.get() < 0)
    return now.state == ScoreFileContent::State::Missing ? "it went away while saving"
                                                         : "cannot open it (" + now.problem + ")";
  int tries = 0;
  if (lockExclusively(fd.get(), tries) == Lock::Busy) return "another game held it for too long";
  readFrom(fd.get(), now);
  if (now.state != ScoreFileContent::State::Read) return "cannot read it (" + now.problem + ")";
  unsigned char bytes[kScoreFileSize];
  update(now, bytes);
  if (!writeAll(fd.get(), bytes, sizeof bytes, 0) ||
      ::ftruncate(fd.get(), off_t(sizeof bytes)) != 0 || ::fsync(fd.get()) != 0)
    return "cannot write the new table (" + describe(errno) + ")";
  return "";
}

}  // namespace

ScoreFileContent readScoreFile(const std::string& path) {
  ScoreFileContent content;
  Fd fd(openExisting(path, O_RDONLY, content));
  if (fd.get() >= 0) readFrom(fd.get(), content);
  return content;
}

std::string whyNotWritable(const std::string& path) {
  return ::access(path.c_str(), W_OK) == 0 ? std::string() : describe(errno);
}

std::string writeScoreFile(const std::string& path, const ScoreFileUpdate& update) {
  std::string target = path;
  std::string problem;
  if (!resolveLinks(target, problem)) return problem;
  const std::string folder = folderOf(target);
  if (::access(folder.c_str(), W_OK | X_OK) == 0) return replaceFile(target, update);
  const int folderError = errno;
  return rewriteInPlace(target, folderError, update);
}
