#include "app/data_file_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "data/data_files.h"
#include "gfx/images.h"

namespace {

std::string cannotOpen(const std::string& path) { return "Error opening file: " + path; }

std::string refused(const std::string& path, const std::string& why) {
  return cannotOpen(path) + ": " + why;
}

// What stands at a path in place of a file, as the player would put it.
std::string notAFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder, not a file";
  if (S_ISFIFO(mode)) return "a named pipe, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
  if (S_ISSOCK(mode)) return "a socket, not a file";
  return "not a regular file";
}

}  // namespace

// A folder opens as a file does, and a sound or a tune in its place would
// pass here and be missed only in play: the sound never heard, the tune
// silent. A named pipe would hold the start-up until something wrote into
// it, and opening a device can act on it. So the path is looked at first,
// links followed, and only a regular file is ever opened; it is looked at
// again once open, in case it was swapped meanwhile, and O_NONBLOCK keeps
// even that open from waiting.
void checkDataFile(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    struct stat link;
    if (errno == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
      throw refused(path, "a link to nothing");
    throw cannotOpen(path);
  }
  if (!S_ISREG(st.st_mode)) throw refused(path, notAFile(st.st_mode));
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw cannotOpen(path);
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  if (!regular) throw refused(path, notAFile(st.st_mode));
}

void checkDataFiles() {
  for (const char* path : data_files::kPaths) checkDataFile(path);
}

void checkPictures() {
  for (const char* path : data_files::kPaths) {
    const data_files::ImageFile* picture = data_files::findImage(path);
    if (!picture) continue;
    BITMAP* image = loadImage(*picture);
    releaseImage(image);
  }
}
