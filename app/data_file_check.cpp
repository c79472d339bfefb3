#include "app/data_file_check.h"

#include <fstream>

#include "data/data_files.h"

void checkDataFile(std::string path) {
  std::ifstream file(path);
  if (file.fail()) throw std::string("Error opening file: ") + path;
}

void checkDataFiles() {
  for (const char* path : data_files::kPaths) checkDataFile(path);
}
