// Proves at start-up that every data file opens and every picture decodes,
// so later loads need no checks of their own.
#pragma once

#include <string>

// Opens every file of data_files::kPaths in list order. The first that cannot
// be opened throws "Error opening file: <path>" as a std::string.
void checkDataFiles();

// Opens one file for reading; throws "Error opening file: <path>" on failure.
void checkDataFile(const std::string& path);

// Decodes every picture of data_files::kPaths in list order and lets it go
// again. The first that does not load throws loadImage's "Error loading
// file: <path>: <reason>". The game library must be started and the colour
// depth and conversion set.
void checkPictures();
