/*
 * Makes MP3 test inputs with LAME and decodes them with mpg123 for comparison. mp3Tone builds
 * interleaved samples, encodeMp3 encodes them and can patch in the Info frame, and the tag
 * builders and layerTwoFrames give bytes to splice around or instead of those frames.
 * layerThreeFrameLength parses one frame header, and referenceDecode gives the library's own
 * result for a whole file.
 */
#include "tests/support/mp3_files.h"

#include <lame/lame.h>
#include <mpg123.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

std::vector<int16_t> mp3Tone(const Mp3Encoding& e) {
  // The frame count truncates: one second at 44100 Hz stereo is 44100 frames, 88200 samples.
  // Channel c plays hertz times (c + 1), so stereo channels differ and a swap shows; amplitude
  // 8000 stays well inside int16.
  const size_t frames = size_t(e.seconds * e.rate);
  std::vector<int16_t> samples(frames * e.channels);
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < e.channels; ++c)
      samples[i * e.channels + c] =
          int16_t(8000 * std::sin(2 * M_PI * e.hertz * (c + 1) * double(i) / e.rate));
  return samples;
}

std::string encodeMp3(const Mp3Encoding& e) {
  std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> lame(lame_init(), lame_close);
  lame_set_in_samplerate(lame.get(), e.rate);
  lame_set_out_samplerate(lame.get(), e.rate);
  lame_set_num_channels(lame.get(), e.channels);
  lame_set_mode(lame.get(), e.channels == 1 ? MONO : JOINT_STEREO);
  if (e.vbr) {
    lame_set_VBR(lame.get(), vbr_default);
    lame_set_VBR_quality(lame.get(), 4);
  } else {
    lame_set_VBR(lame.get(), vbr_off);
    // Constant bit rate by sample rate: 44100 or 32000 Hz get 128 kbit/s, 22050 or 16000 get 64,
    // lower rates 24.
    lame_set_brate(lame.get(), e.rate >= 32000 ? 128 : e.rate >= 16000 ? 64 : 24);
  }
  lame_set_quality(lame.get(), 7);
  // With the tag on, the encoder starts its output with a placeholder frame, overwritten below
  // once the totals are known.
  lame_set_bWriteVbrTag(lame.get(), e.infoFrame ? 1 : 0);
  lame_set_write_id3tag_automatic(lame.get(), 0);
  lame_set_findReplayGain(lame.get(), 0);
  if (lame_init_params(lame.get()) < 0)
    throw std::runtime_error("the encoder refused its settings");

  std::vector<int16_t> pcm = mp3Tone(e);
  const int frames = int(pcm.size() / e.channels);
  // Large enough for the encoder's worst case for this many frames plus extra room, so one call
  // writes everything and the flush reuses the same buffer.
  std::vector<unsigned char> buffer(size_t(1.25 * frames + 7200) + 16384);
  std::string out;
  int written;
  if (e.channels == 2) {
    written = lame_encode_buffer_interleaved(lame.get(), pcm.data(), frames, buffer.data(),
                                             int(buffer.size()));
  } else {
    // A mono input is passed as both the left and the right channel buffer.
    written = lame_encode_buffer(lame.get(), pcm.data(), pcm.data(), frames, buffer.data(),
                                 int(buffer.size()));
  }
  if (written < 0) throw std::runtime_error("the encoder failed");
  out.append(buffer.begin(), buffer.begin() + written);
  written = lame_encode_flush(lame.get(), buffer.data(), int(buffer.size()));
  if (written < 0) throw std::runtime_error("the encoder failed to finish");
  out.append(buffer.begin(), buffer.begin() + written);
  if (e.infoFrame) {
    size_t infoSize = lame_get_lametag_frame(lame.get(), buffer.data(), buffer.size());
    if (infoSize == 0 || infoSize > out.size()) throw std::runtime_error("no Info frame");
    // The Info frame replaces the first bytes of the output; the size check keeps the copy inside
    // `out`.
    std::copy(buffer.begin(), buffer.begin() + infoSize, out.begin());
  }
  return out;
}

// 128 bytes in all: the marker, a 30-byte title padded with zeros, 94 zero bytes for the other
// text and year fields, and the genre byte.
std::string id3v1Tag() {
  std::string tag = "TAG";
  tag += std::string("Shop Tune").append(30 - 9, '\0');
  tag += std::string(30 + 30 + 4 + 30, '\0');
  tag += char(12);  // genre
  return tag;
}

namespace {

void putLittle32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xff);
}

void putBig32(std::string& out, uint32_t v) {
  for (int i = 3; i >= 0; --i) out += char((v >> (8 * i)) & 0xff);
}

// Four bytes of seven bits each, most significant first, so every byte's top bit stays clear;
// values from 2^28 up lose their high bits.
void putSyncsafe(std::string& out, uint32_t v) {
  for (int shift = 21; shift >= 0; shift -= 7) out += char((v >> shift) & 0x7f);
}

// 32 bytes: the marker, four little-endian words and 8 zero bytes. Header and footer differ only
// in the extra flag bit the header sets.
std::string apeHeaderOrFooter(uint32_t size, uint32_t items, bool header) {
  std::string part = "APETAGEX";
  putLittle32(part, 2000);
  putLittle32(part, size);
  putLittle32(part, items);
  putLittle32(part, 0x80000000u | (header ? 0x20000000u : 0));
  part.append(8, '\0');
  return part;
}

}  // namespace

std::string apeTag() {
  std::string item;
  const std::string value = "Shop Tune";
  putLittle32(item, uint32_t(value.size()));
  putLittle32(item, 0);
  item += "Title";
  item += '\0';
  item += value;
  // The size counts the item and one 32-byte part: 4 + 4 + 6 + 9 = 23 item bytes, so 55.
  const uint32_t size = uint32_t(item.size() + 32);
  return apeHeaderOrFooter(size, 1, true) + item + apeHeaderOrFooter(size, 1, false);
}

// The body holds a text encoding byte, the MIME type with its terminator, the picture type, an
// empty description and the picture. The frame size is a plain big-endian word, while the tag size
// after the version and flag bytes is syncsafe.
std::string id3v2Tag(size_t pictureBytes) {
  std::string frame = "APIC";
  std::string body;
  body += '\0';
  body += "image/png";
  body += '\0';
  body += char(3);  // front cover
  body += '\0';     // no description
  std::string picture(pictureBytes, '\0');
  // Bytes that look like frame headers, to tempt a careless frame search.
  for (size_t i = 0; i + 4 <= picture.size(); i += 997) picture.replace(i, 4, "\xff\xfb\x90\x64");
  body += picture;
  putBig32(frame, uint32_t(body.size()));
  frame.append(2, '\0');
  frame += body;
  std::string tag = "ID3";
  tag += char(3);
  tag += char(0);
  tag += char(0);
  putSyncsafe(tag, uint32_t(frame.size()));
  return tag + frame;
}

std::string hugeId3v2Header() { return std::string("ID3\x03\x00\x00\x7f\x7f\x7f\x7f", 10); }

std::string layerTwoFrames(int count) {
  // MPEG-1 Layer II, no CRC; 128 kbit/s, 44.1 kHz, no padding; stereo.
  // 144 * 128000 / 44100 = 417 bytes. An all-zero body allocates no bits to
  // any sub-band: silence.
  std::string frame("\xff\xfd\x90\x00", 4);
  frame.append(417 - 4, '\0');
  std::string out;
  for (int i = 0; i < count; ++i) out += frame;
  return out;
}

size_t layerThreeFrameLength(const std::string& bytes, size_t at) {
  if (at + 4 > bytes.size()) return 0;
  const auto b = [&](size_t i) { return unsigned(static_cast<unsigned char>(bytes[at + i])); };
  if (b(0) != 0xff || (b(1) & 0xe0) != 0xe0) return 0;
  const unsigned version = (b(1) >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
  const unsigned layer = (b(1) >> 1) & 3;    // 1: III
  const unsigned bitrateIndex = b(2) >> 4;
  const unsigned rateIndex = (b(2) >> 2) & 3;
  const unsigned padding = (b(2) >> 1) & 1;
  // Rejects the reserved version, any layer but III, bitrate indexes 0 and 15 and rate index 3,
  // which also keeps every table index in range.
  if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
    return 0;
  static const int kbpsV1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static const int kbpsV2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static const int ratesV1[] = {44100, 48000, 32000};
  const bool v1 = version == 3;
  const int kbps = v1 ? kbpsV1[bitrateIndex] : kbpsV2[bitrateIndex];
  const int rate = ratesV1[rateIndex] / (v1 ? 1 : version == 2 ? 2 : 4);
  // Integer division truncates: MPEG-1 at 128 kbit/s and 44100 Hz gives 144 * 128000 / 44100 = 417
  // bytes plus padding; MPEG-2 at 64 kbit/s and 22050 Hz gives 72 * 64000 / 22050 = 208.
  return size_t((v1 ? 144 : 72) * kbps * 1000 / rate + padding);
}

Decoded referenceDecode(const std::string& bytes) {
  Decoded decoded;
  mpg123_init();
  mpg123_handle* mh = mpg123_new(nullptr, nullptr);
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
  // All formats are cleared, then signed 16-bit mono and stereo are allowed at every supported
  // rate, so the output is int16 at the file's own rate.
  mpg123_format_none(mh);
  const long* rates;
  size_t count;
  mpg123_rates(&rates, &count);
  for (size_t i = 0; i < count; ++i)
    mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  mpg123_open_feed(mh);
  mpg123_feed(mh, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  std::vector<unsigned char> chunk(1 << 16);
  for (;;) {
    size_t done = 0;
    int result = mpg123_read(mh, chunk.data(), chunk.size(), &done);
    const int16_t* pcm = reinterpret_cast<const int16_t*>(chunk.data());
    // Samples are appended before the result is checked, so data returned with a format change is
    // kept; any result other than OK or a new format ends the loop, which is how the end of the
    // fed bytes stops it.
    decoded.samples.insert(decoded.samples.end(), pcm, pcm + done / 2);
    if (result == MPG123_NEW_FORMAT) {
      int encoding;
      mpg123_getformat(mh, &decoded.rate, &decoded.channels, &encoding);
    } else if (result != MPG123_OK) {
      break;
    }
  }
  mpg123_delete(mh);
  return decoded;
}

std::string readFileBytes(const std::string& path) {
  // A file that cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
