#include "gfx/images.h"

BITMAP* loadImage(const std::string& path) {
  BITMAP* image = load_bitmap(path.c_str(), nullptr);
  if (!image) throw std::string("Error loading file: ") + path;
  return image;
}

void releaseImage(BITMAP*& image) {
  if (image) destroy_bitmap(image);
  image = nullptr;
}
