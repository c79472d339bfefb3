// Proves at start-up that every data file opens and every picture decodes,
// so later loads need no checks of their own.
#pragma once

#include <string>

// Checks every file of data_files::kPaths in list order with checkDataFile;
// the first refused throws its message.
void checkDataFiles();

// Checks that `path` is a regular file, links followed, and opens it for
// reading. Throws, as a std::string, "Error opening file: <path>" when it is
// missing or cannot be opened, and "Error opening file: <path>: <why>" when
// something else stands there: "a folder, not a file", "a named pipe, not a
// file", "a device, not a file", "a socket, not a file", or "a link to
// nothing". Only a regular file is ever opened, so a named pipe or a device
// cannot hold the start-up.
void checkDataFile(const std::string& path);

// Decodes every picture of data_files::kPaths in list order and lets it go
// again. The first that does not load throws loadImage's "Error loading
// file: <path>: <reason>". The game library must be started and the colour
// depth and conversion set.
void checkPictures();
