#include "gfx/bmp_header.h"

#include <cstdint>

namespace {

// The file header (14 bytes) and the 40-byte info header, the one the
// library reads; it refuses the later, longer ones.
constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr size_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;

uint32_t readU32(const unsigned char* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

uint16_t readU16(const unsigned char* at) { return uint16_t(at[0] | at[1] << 8); }

std::string range(int least, int most) {
  return least == most ? std::to_string(least)
                       : std::to_string(least) + " to " + std::to_string(most);
}

std::string sizeRule(const ImageShape& shape) {
  if (shape.minWidth == shape.maxWidth && shape.minHeight == shape.maxHeight)
    return std::string(shape.name) + " is " + std::to_string(shape.minWidth) + "x" +
           std::to_string(shape.minHeight);
  return std::string(shape.name) + " is " + range(shape.minWidth, shape.maxWidth) + " wide and " +
         range(shape.minHeight, shape.maxHeight) + " high";
}

}  // namespace

std::string bmpProblem(const unsigned char* bytes, size_t size, const ImageShape& shape) {
  if (size < kHeadersSize || bytes[0] != 'B' || bytes[1] != 'M') return "not a BMP picture";
  const uint32_t dataOffset = readU32(bytes + 10);
  const uint32_t headerSize = readU32(bytes + 14);
  const auto width = int32_t(readU32(bytes + 18));
  const auto height = int32_t(readU32(bytes + 22));
  const uint16_t bitsPerPixel = readU16(bytes + 28);
  const uint32_t compression = readU32(bytes + 30);

  if (headerSize != kInfoHeaderSize)
    return "a BMP header of " + std::to_string(headerSize) + " bytes, not the 40-byte one";
  // The game converts only 24-bit pictures to the screen's 16 bits: 8- and
  // 32-bit ones keep their depth and draw as garbage. The library's readers
  // of bit fields and run lengths get colours or bounds wrong.
  if (compression != 0 || (bitsPerPixel != 16 && bitsPerPixel != 24))
    return "not an uncompressed 16- or 24-bit BMP";
  // The library takes a negative height for a size and fails to allocate it.
  if (height < 0) return "rows stored top-down";
  if (width < 1 || height < 1 || width < shape.minWidth || width > shape.maxWidth ||
      height < shape.minHeight || height > shape.maxHeight)
    return std::to_string(width) + "x" + std::to_string(height) + ", " + sizeRule(shape);

  if (dataOffset < kHeadersSize) return "pixel data placed inside the header";
  const uint64_t rowBytes = (uint64_t(width) * (bitsPerPixel / 8) + 3) / 4 * 4;
  // Divided rather than multiplied, so that no shape's limits can overflow it.
  if (dataOffset > size || (rowBytes > 0 && (size - dataOffset) / rowBytes < uint64_t(height)))
    return "pixel data cut short";
  return "";
}
