#include "gfx/images.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "gfx/bmp_header.h"
#include "platform/screen_size.h"

namespace {

using data_files::ImageRole;

// The sizes each role is drawn at.
ImageShape shapeOf(ImageRole role) {
  switch (role) {
    case ImageRole::Background:
      // Copied whole onto the screen, and the title's scrolls in two copies
      // side by side.
      return {"a background", kScreenWidth, kScreenWidth, kScreenHeight, kScreenHeight};
    case ImageRole::Cursor:
      // The arrow with its tip at (4, 4), drawn over everything.
      return {"the pointer", 16, 16, 16, 16};
    case ImageRole::FontStrip:
      // 48 glyph cells of 8x8 side by side; beyond them nothing is read.
      return {"a font strip", 48 * 8, 1024, 8, 1024};
    case ImageRole::Sprite:
      // Brisel, the toys and the customers stand in the 32x32 boxes that
      // picking, catching and serving test.
      return {"a sprite", 32, 32, 32, 32};
    case ImageRole::BeltTile:
      // Laid every 16 pixels from y 218 down to the bottom of the screen.
      return {"a belt tile", 16, 16, 22, 22};
    case ImageRole::Icon:
      // Lives and misses stand in rows at 8-pixel steps.
      return {"an icon", 8, 8, 8, 8};
    case ImageRole::Logo:
      // Centred at x 85 once it lands at y 44, and ending above the maker's
      // notice at y 172.
      return {"the logo", 150, 150, 1, 128};
  }
  return {"a picture", 0, 0, 0, 0};
}

// More than any picture of the game can take up (the largest, a font strip
// at its limit, is 3 MiB), so a huge file is refused before it fills memory.
constexpr size_t kLargestFile = 4 << 20;

// The checked bytes as a packfile, so that the library decodes exactly what
// was checked, and not a file that may have changed since.
struct Reader {
  const unsigned char* bytes;
  size_t size;
  size_t at;
};

Reader& readerOf(void* userdata) { return *static_cast<Reader*>(userdata); }

int readerClose(void*) { return 0; }

int readerGetc(void* userdata) {
  Reader& r = readerOf(userdata);
  return r.at < r.size ? r.bytes[r.at++] : EOF;
}

int readerUngetc(int c, void* userdata) {
  Reader& r = readerOf(userdata);
  if (r.at == 0) return EOF;
  --r.at;
  return c;
}

long readerRead(void* to, long n, void* userdata) {
  Reader& r = readerOf(userdata);
  if (n <= 0) return 0;
  const size_t count = std::min(size_t(n), r.size - r.at);
  std::copy(r.bytes + r.at, r.bytes + r.at + count, static_cast<unsigned char*>(to));
  r.at += count;
  return long(count);
}

int readerPutc(int, void*) { return EOF; }

long readerWrite(const void*, long, void*) { return 0; }

int readerSeek(void* userdata, int offset) {
  Reader& r = readerOf(userdata);
  if (offset < 0 || size_t(offset) > r.size - r.at) return -1;
  r.at += size_t(offset);
  return 0;
}

int readerEof(void* userdata) {
  Reader& r = readerOf(userdata);
  return r.at >= r.size;
}

int readerError(void*) { return 0; }

const PACKFILE_VTABLE kReaderVtable = {readerClose, readerGetc, readerUngetc,
                                       readerRead,  readerPutc, readerWrite,
                                       readerSeek,  readerEof,  readerError};

std::string failure(const std::string& path, const std::string& reason) {
  return "Error loading file: " + path + ": " + reason;
}

}  // namespace

BITMAP* decodeImage(const std::string& path, ImageRole role, const unsigned char* bytes,
                    size_t size) {
  std::string problem = bmpProblem(bytes, size, shapeOf(role));
  if (!problem.empty()) throw failure(path, problem);
  Reader reader{bytes, size, 0};
  PACKFILE* file = pack_fopen_vtable(&kReaderVtable, &reader);
  if (!file) throw failure(path, "out of memory");
  BITMAP* image = load_bmp_pf(file, nullptr);
  pack_fclose(file);
  if (!image) throw failure(path, "does not decode");
  return image;
}

BITMAP* loadImage(const data_files::ImageFile& image) {
  std::ifstream file(image.path, std::ios::binary);
  if (!file) throw failure(image.path, "cannot be read");
  std::vector<unsigned char> bytes;
  char chunk[16384];
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    bytes.insert(bytes.end(), chunk, chunk + file.gcount());
    if (bytes.size() > kLargestFile)
      throw failure(image.path, "larger than any picture of the game");
  }
  // A folder opens like a file, and fails only when read.
  if (file.bad()) throw failure(image.path, "cannot be read");
  return decodeImage(image.path, image.role, bytes.data(), bytes.size());
}

void releaseImage(BITMAP*& image) {
  if (image) destroy_bitmap(image);
  image = nullptr;
}
