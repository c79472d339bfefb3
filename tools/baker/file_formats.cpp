/*
 * Encodes baked data as file bytes and writes them out. Little-endian helpers build the BMP and
 * WAV headers; big-endian words and a CRC-32 frame the PNG chunks. encodeBmp writes 24-bit rows
 * bottom-up, each padded to four bytes; encodeWav writes a 44-byte PCM header and the samples;
 * encodePng stores its rows uncompressed in zlib stored blocks with an Adler-32 check. writeFile
 * creates missing folders and throws BakeError when the file cannot be written.
 */
#include "tools/baker/file_formats.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tools/baker/text_source.h"

namespace bake {

namespace {

// Low byte first; put32 likewise writes the low half first.
void put16(Bytes& out, std::uint32_t v) {
  out.push_back(v & 0xff);
  out.push_back((v >> 8) & 0xff);
}

void put32(Bytes& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

void put32be(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back((v >> shift) & 0xff);
}

void putText(Bytes& out, const char* text) {
  for (; *text; ++text) out.push_back(static_cast<std::uint8_t>(*text));
}

// The reflected CRC-32 polynomial PNG uses; 0u - (crc & 1u) is all ones when the low bit is set,
// so the xor needs no branch.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xffffffffu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xffffffffu;
}

// The CRC covers the type and data but not the length word.
void pngChunk(Bytes& out, const char* type, const Bytes& data) {
  put32be(out, static_cast<std::uint32_t>(data.size()));
  std::size_t start = out.size();
  putText(out, type);
  out.insert(out.end(), data.begin(), data.end());
  put32be(out, crc32(out.data() + start, out.size() - start));
}

}  // namespace

Bytes encodeBmp(const Image& image) {
  // A width of 5 gives 15 bytes, padded to 16.
  const std::uint32_t rowBytes = (image.width() * 3 + 3) & ~3u;
  const std::uint32_t pixelBytes = rowBytes * image.height();
  const std::uint32_t headerBytes = 14 + 40;
  Bytes out;
  out.reserve(headerBytes + pixelBytes);
  putText(out, "BM");
  put32(out, headerBytes + pixelBytes);
  put32(out, 0);  // reserved
  put32(out, headerBytes);
  put32(out, 40);  // BITMAPINFOHEADER
  put32(out, image.width());
  put32(out, image.height());  // positive: bottom-up
  put16(out, 1);               // planes
  put16(out, 24);              // bits per pixel
  put32(out, 0);               // BI_RGB
  put32(out, pixelBytes);
  put32(out, 2835);  // 72 dpi, a value every reader accepts
  put32(out, 2835);
  put32(out, 0);  // colours used: none, it is true colour
  put32(out, 0);
  for (int y = image.height() - 1; y >= 0; --y) {
    std::size_t rowStart = out.size();
    for (int x = 0; x < image.width(); ++x) {
      Colour c = image.at(x, y);
      out.push_back(c.b);
      out.push_back(c.g);
      out.push_back(c.r);
    }
    // Zero bytes fill the row out to its padded length.
    out.resize(rowStart + rowBytes, 0);
  }
  return out;
}

Bytes encodeWav(const std::vector<std::int16_t>& samples, int channels, int rate) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  Bytes out;
  putText(out, "RIFF");
  // The RIFF size leaves out the first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for the
  // data header, then the data.
  put32(out, 36 + dataBytes);
  putText(out, "WAVE");
  putText(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, channels);
  put32(out, rate);
  // Byte rate, then block align: bytes a second and bytes a frame.
  put32(out, rate * channels * 2);
  put16(out, channels * 2);
  put16(out, 16);
  putText(out, "data");
  put32(out, dataBytes);
  // Written as the sample's two's-complement bit pattern.
  for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
  return out;
}

Bytes encodePng(const Image& image, bool clearIsTransparent) {
  Bytes raw;  // filter byte 0 before each row, then RGB or RGBA
  for (int y = 0; y < image.height(); ++y) {
    raw.push_back(0);
    for (int x = 0; x < image.width(); ++x) {
      Colour c = image.at(x, y);
      if (!clearIsTransparent)
        raw.insert(raw.end(), {c.r, c.g, c.b});
      else if (c == kClear)
        raw.insert(raw.end(), {0, 0, 0, 0});
      else
        raw.insert(raw.end(), {c.r, c.g, c.b, 255});
    }
  }
  // A zlib header for deflate with a 32K window whose check bits are valid (0x7801 is a multiple
  // of 31).
  Bytes zlib = {0x78, 0x01};
  // Adler-32 over the uncompressed rows, appended big-endian after the blocks.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block holds at most 65535 bytes; its first byte is 1 only on the last block, then LEN
  // and its one's complement.
  for (std::size_t pos = 0; pos < raw.size(); pos += 65535) {
    std::size_t len = std::min<std::size_t>(65535, raw.size() - pos);
    zlib.push_back(pos + len == raw.size() ? 1 : 0);
    put16(zlib, static_cast<std::uint32_t>(len));
    put16(zlib, static_cast<std::uint32_t>(~len & 0xffff));
    zlib.insert(zlib.end(), raw.begin() + pos, raw.begin() + pos + len);
  }
  put32be(zlib, (b << 16) | a);

  Bytes header;
  put32be(header, image.width());
  put32be(header, image.height());
  // 8-bit RGB or RGBA, deflate, no interlace
  header.insert(header.end(), {8, std::uint8_t(clearIsTransparent ? 6 : 2), 0, 0, 0});
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  pngChunk(out, "IHDR", header);
  pngChunk(out, "IDAT", zlib);
  pngChunk(out, "IEND", {});
  return out;
}

void writeFile(const std::string& path, const Bytes& bytes) {
  std::error_code error;
  // The error is ignored: a bare file name has no folder to make, and a real failure shows up when
  // the write below fails.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Checked after close, so a failed flush also throws.
  if (!out) throw BakeError(path + ": cannot be written");
}

}  // namespace bake
