// Reads a BMP's headers before the game library is given the file. The
// library's loader trusts them: a huge size wraps its arithmetic and
// corrupts the heap, a compressed file can write past its buffer, a file cut
// short comes out partly white, and any depth it does not convert to the
// screen's is drawn as garbage. Only what it is known to load right gets
// through.
#pragma once

#include <cstddef>
#include <string>

// The sizes a picture may have where the game draws it, and what to call it
// in a message about one that has another.
struct ImageShape {
  const char* name;  // "a background"
  int minWidth, maxWidth;
  int minHeight, maxHeight;
};

// Why the `size` bytes at `bytes` must not be decoded as a picture of
// `shape`, or an empty text when they may: a Windows BMP with the 40-byte
// header, uncompressed, 16 or 24 bits a pixel, stored bottom-up, of a size
// within the shape, with all its rows (each padded to 4 bytes) inside the
// bytes from where the header puts them. Reads nothing outside the bytes.
std::string bmpProblem(const unsigned char* bytes, size_t size, const ImageShape& shape);
