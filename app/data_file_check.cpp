#include "app/data_file_check.h"

#include <fstream>

#include "data/data_files.h"
#include "gfx/images.h"

void checkDataFile(const std::string& path) {
  std::ifstream file(path);
  if (file.fail()) throw std::string("Error opening file: ") + path;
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
