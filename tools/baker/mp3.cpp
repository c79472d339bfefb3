#include "tools/baker/mp3.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>

#include "tools/baker/text_source.h"

namespace bake {

namespace {

void putSyncsafe(Bytes& out, std::uint32_t v) {
  for (int shift = 21; shift >= 0; shift -= 7) out.push_back((v >> shift) & 0x7f);
}

void putTextFrame(Bytes& out, const char* id, const std::string& text) {
  const std::uint32_t size = static_cast<std::uint32_t>(text.size() + 1);  // encoding byte + text
  out.insert(out.end(), id, id + 4);
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back((size >> shift) & 0xff);
  out.insert(out.end(), {0, 0});  // flags
  out.push_back(0);               // ISO-8859-1
  out.insert(out.end(), text.begin(), text.end());
}

Bytes id3v2Tag(const std::string& title) {
  Bytes frames;
  putTextFrame(frames, "TIT2", title);
  putTextFrame(frames, "TPE1", "Gizzwick");
  Bytes tag = {'I', 'D', '3', 3, 0, 0};  // version 2.3, no flags
  putSyncsafe(tag, static_cast<std::uint32_t>(frames.size()));
  tag.insert(tag.end(), frames.begin(), frames.end());
  return tag;
}

}  // namespace

Bytes encodeMp3(const Pcm& pcm, const std::string& title, int kbps) {
  if (pcm.channels != 2 || pcm.rate != 44100) throw BakeError("music must be 44100 Hz stereo");
  std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> lame(lame_init(), lame_close);
  if (!lame) throw BakeError("the MP3 encoder could not start");
  lame_set_in_samplerate(lame.get(), 44100);
  lame_set_out_samplerate(lame.get(), 44100);
  lame_set_num_channels(lame.get(), 2);
  lame_set_mode(lame.get(), JOINT_STEREO);
  lame_set_VBR(lame.get(), vbr_off);
  lame_set_brate(lame.get(), kbps);
  lame_set_quality(lame.get(), 5);
  // The Info frame records the encoder's delay and padding, so a decoder can
  // drop them and give back exactly the samples put in: without it every
  // loop of a tune would start with a few dozen milliseconds of silence.
  lame_set_bWriteVbrTag(lame.get(), 1);
  lame_set_write_id3tag_automatic(lame.get(), 0);
  lame_set_findReplayGain(lame.get(), 0);
  if (lame_init_params(lame.get()) < 0) throw BakeError("the MP3 encoder refused its settings");

  Bytes out = id3v2Tag(title);
  const int frames = static_cast<int>(pcm.samples.size() / 2);
  std::vector<unsigned char> buffer(static_cast<std::size_t>(1.25 * frames + 7200) + 16384);
  std::vector<short> samples(pcm.samples.begin(), pcm.samples.end());
  int written = lame_encode_buffer_interleaved(lame.get(), samples.data(), frames, buffer.data(),
                                               static_cast<int>(buffer.size()));
  if (written < 0) throw BakeError("the MP3 encoder failed (" + std::to_string(written) + ")");
  out.insert(out.end(), buffer.begin(), buffer.begin() + written);
  written = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
  if (written < 0)
    throw BakeError("the MP3 encoder failed to finish (" + std::to_string(written) + ")");
  out.insert(out.end(), buffer.begin(), buffer.begin() + written);
  // LAME leaves a blank first frame for the Info frame, known only now.
  const std::size_t audioStart = id3v2Tag(title).size();
  const std::size_t infoSize = lame_get_lametag_frame(lame.get(), buffer.data(), buffer.size());
  if (infoSize == 0 || audioStart + infoSize > out.size())
    throw BakeError("the MP3 encoder gave no Info frame");
  std::copy(buffer.begin(), buffer.begin() + infoSize, out.begin() + audioStart);
  return out;
}

}  // namespace bake
