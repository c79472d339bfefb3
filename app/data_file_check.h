// Proves at start-up that every data file opens, so later loads need no
// checks of their own.
#pragma once

#include <string>

// Opens every file of data_files::kPaths in list order. The first that cannot
// be opened throws "Error opening file: <path>" as a std::string.
void checkDataFiles();

// Opens one file for reading; throws "Error opening file: <path>" on failure.
void checkDataFile(std::string path);
