// The MP3 stream on the platform double, against a reference decode of the
// same bytes: loops that go round sample for sample, a track that plays out
// into the midpoint's silence and stops, restarts from the first sample, and
// every kind of file the decoder may meet either playing at its own rate,
// channels and length, or staying silent.
#include "audio/mp3_stream.h"

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/support/mp3_files.h"
#include "tests/support/test_support.h"

namespace {

class Mp3StreamTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    headless::setTimeLimit(600);
    platform::installSound();
  }
};

std::unique_ptr<Mp3Stream> streamOver(const std::string& bytes) {
  return Mp3Stream::createFromMemory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                     bytes.size());
}

// The samples handed to the audio stream, back as the decoder's signed ones.
std::vector<int16_t> signedPcm(const headless::StreamRecord& record) {
  std::vector<int16_t> samples(record.pcm.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = int16_t((record.pcm[2 * i] | record.pcm[2 * i + 1] << 8) ^ 0x8000);
  return samples;
}

// Polls every `ms` of virtual time while `more` holds; returns the last
// result.
int pollWhile(Mp3Stream& stream, const std::function<bool(int)>& more, unsigned ms = 10) {
  int result;
  do {
    result = stream.poll();
    headless::advance(ms);
  } while (more(result));
  return result;
}

std::vector<int16_t> repeated(const std::vector<int16_t>& samples, int times) {
  std::vector<int16_t> all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), samples.begin(), samples.end());
  return all;
}

// The first place two runs of samples differ, for a readable failure.
std::string firstDifference(const std::vector<int16_t>& got, const std::vector<int16_t>& want) {
  auto [a, b] = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
  if (a == got.end() && b == want.end()) return "none";
  return "at sample " + std::to_string(a - got.begin()) + " of " + std::to_string(got.size()) +
         " (reference " + std::to_string(want.size()) + ")";
}

TEST_F(Mp3StreamTest, TheBakedJingleDecodesToItsScoredLength) {
  Decoded jingle = referenceDecode(readFileBytes(bakedDataDir() + "/music/gameover.mp3"));
  EXPECT_EQ(jingle.rate, 44100);
  EXPECT_EQ(jingle.channels, 2);
  EXPECT_EQ(jingle.samples.size(), 5u * 44100 * 2) << "the reference decode is gapless";
}

TEST_F(Mp3StreamTest, ALoopGoesRoundTwiceSampleForSample) {
  const std::string bytes = readFileBytes(bakedDataDir() + "/music/gameover.mp3");
  const Decoded once = referenceDecode(bytes);
  auto stream = streamOver(bytes);
  ASSERT_NE(stream, nullptr);
  ASSERT_EQ(stream->playEx(255, 128, 1000, true), 0);
  const auto& record = headless::streams().at(0);
  const size_t thrice = 3 * once.samples.size();
  pollWhile(
      *stream, [&](int) { return record.pcm.size() / 2 < thrice + 44100; }, 16);
  EXPECT_EQ(record.frequency, 44100);
  EXPECT_TRUE(record.stereo);
  EXPECT_EQ(record.bits, 16);
  EXPECT_EQ(record.lateFeeds, 0);

  std::vector<int16_t> pcm = signedPcm(record);
  pcm.resize(thrice);
  const std::vector<int16_t> want = repeated(once.samples, 3);
  EXPECT_TRUE(pcm == want) << "first difference " << firstDifference(pcm, want);
  EXPECT_TRUE(stream->isPlaying());
}

TEST_F(Mp3StreamTest, APlayOutEndsInTheMidpointsSilenceThenStops) {
  const std::string bytes = readFileBytes(bakedDataDir() + "/music/gameover.mp3");
  const Decoded once = referenceDecode(bytes);
  auto stream = streamOver(bytes);
  ASSERT_NE(stream, nullptr);
  ASSERT_EQ(stream->playEx(255, 128, 1000, false), 0);
  const auto& record = headless::streams().at(0);
  int result = pollWhile(*stream, [](int r) { return r == Mp3Stream::kFed; });
  EXPECT_EQ(result, Mp3Stream::kFinished);
  EXPECT_FALSE(stream->isPlaying());
  EXPECT_EQ(stream->poll(), Mp3Stream::kNotPlaying);
  EXPECT_NE(record.stopTicks, -1);
  EXPECT_EQ(record.lateFeeds, 0);

  const size_t perBuffer = size_t(record.length) * 2;
  const size_t dataBuffers = (once.samples.size() + perBuffer - 1) / perBuffer;
  ASSERT_EQ(record.pcm.size() / 2, (dataBuffers + 2 * record.fragments) * perBuffer)
      << "the last buffer of music, then both halves of the library's sample in silence";
  std::vector<int16_t> pcm = signedPcm(record);
  std::vector<int16_t> music(pcm.begin(), pcm.begin() + once.samples.size());
  EXPECT_TRUE(music == once.samples) << firstDifference(music, once.samples);
  for (size_t i = 2 * once.samples.size(); i + 1 < record.pcm.size(); i += 2) {
    ASSERT_EQ(record.pcm[i] | record.pcm[i + 1] << 8, 0x8000) << "sample " << i / 2;
  }
}

TEST_F(Mp3StreamTest, PlayingAgainAfterAStopStartsFromTheFirstSample) {
  const std::string bytes = readFileBytes(bakedDataDir() + "/music/gameover.mp3");
  const Decoded once = referenceDecode(bytes);
  auto stream = streamOver(bytes);
  ASSERT_NE(stream, nullptr);
  stream->playEx(255, 128, 1000, true);
  pollWhile(*stream, [&](int) { return headless::nowSeconds() < 1.7; });
  stream->stop();
  EXPECT_EQ(stream->poll(), Mp3Stream::kNotPlaying);
  stream->playEx(255, 128, 1000, true);
  pollWhile(*stream, [&](int) { return headless::nowSeconds() < 3; });
  ASSERT_EQ(headless::streams().size(), 2u);
  std::vector<int16_t> again = signedPcm(headless::streams()[1]);
  ASSERT_GT(again.size(), 44100u);
  again.resize(44100);
  std::vector<int16_t> start(once.samples.begin(), once.samples.begin() + 44100);
  EXPECT_TRUE(again == start) << firstDifference(again, start);
}

TEST_F(Mp3StreamTest, WithoutASoundDeviceOrAVoiceTheMusicIsSilent) {
  const std::string bytes = encodeMp3({});
  for (bool device : {false, true}) {
    SCOPED_TRACE(device ? "no voice left" : "no sound device");
    platform::removeSound();
    headless::setSoundDevice(device);
    platform::installSound();
    if (device) headless::failNextAudioStream();
    auto stream = streamOver(bytes);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->playEx(255, 128, 1000, true), -1);
    EXPECT_EQ(stream->poll(), Mp3Stream::kNotPlaying);
    EXPECT_FALSE(stream->isPlaying());
    stream->stop();
  }
  EXPECT_TRUE(headless::messages().empty());
}

TEST_F(Mp3StreamTest, TheSpeedScalesTheStreamsRate) {
  const std::string bytes = encodeMp3({});  // read by the stream while it lives
  auto stream = streamOver(bytes);
  ASSERT_NE(stream, nullptr);
  stream->playEx(255, 128, 500, false);
  EXPECT_EQ(headless::streams().at(0).frequency, 22050);
}

// ---- Every kind of file -------------------------------------------------------

std::string cutInAFrame(const std::string& bytes) {
  // Into the middle of a frame halfway through.
  size_t at = 0;
  for (size_t frame = 0; frame < 20; ++frame) at += layerThreeFrameLength(bytes, at);
  return bytes.substr(0, at + 200);
}

std::string damagedInTheMiddle(std::string bytes) {
  std::mt19937 random(7);
  for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 400; ++i) bytes[i] = char(random());
  return bytes;
}

std::string randomBytes() {
  std::mt19937 random(11);
  std::string bytes(100000, '\0');
  for (char& c : bytes) c = char(random());
  return bytes;
}

// The first `count` audio frames of a file without an Info frame.
std::string firstFrames(int count) {
  Mp3Encoding e;
  e.infoFrame = false;
  std::string bytes = encodeMp3(e);
  size_t end = 0;
  for (int i = 0; i < count; ++i) end += layerThreeFrameLength(bytes, end);
  return bytes.substr(0, end);
}

// A 44.1 kHz stereo part, then a 22.05 kHz mono part.
std::string twoFormats() {
  Mp3Encoding first, second;
  first.infoFrame = second.infoFrame = false;
  second.rate = 22050;
  second.channels = 1;
  return encodeMp3(first) + encodeMp3(second);
}

// Two 8 kHz frames under an Info frame that claims four billion frames and
// an encoder delay that hides both, then a 12 kHz part. Believed, the claim
// makes every pass cost seconds (the decoder walks it while resampling the
// hidden first frame); the bytes cannot hold it, so the file plays untrimmed
// from its first frame.
std::string aLyingInfoFrame() {
  Mp3Encoding first;
  first.rate = 8000;
  first.channels = 1;
  std::string head = encodeMp3(first);
  const size_t info = head.find("Info");
  const size_t lame = head.find("LAME", info);
  if (info == std::string::npos || lame == std::string::npos) return {};
  head.replace(info + 8, 4, "\xff\xff\xff\xff");
  head[lame + 21] = char(0xff);  // the delay's twelve bits: 4095 samples
  head[lame + 22] = char(0xf0 | (head[lame + 22] & 0x0f));
  size_t end = 0;
  for (int frame = 0; frame < 3; ++frame) end += layerThreeFrameLength(head, end);
  Mp3Encoding second;
  second.rate = 12000;
  second.channels = 1;
  second.infoFrame = false;
  return head.substr(0, end) + encodeMp3(second);
}

enum class Expect {
  Exact,        // the reference decode, which is the tone put in, sample for sample
  Reference,    // the reference decode of the same bytes, sample for sample
  Approximate,  // the right format and about the length
  Silent,       // no stream
};

struct Variant {
  const char* name;
  std::function<std::string()> bytes;
  Expect expect;
  long rate = 44100;
  int channels = 2;
  double seconds = 1.0;  // of music, where it plays
};

void PrintTo(const Variant& v, std::ostream* out) { *out << v.name; }

Mp3Encoding with(int rate, int channels, bool vbr = false) {
  Mp3Encoding e;
  e.rate = rate;
  e.channels = channels;
  e.vbr = vbr;
  return e;
}

const Variant kVariants[] = {
    {"stereo", [] { return encodeMp3({}); }, Expect::Exact},
    {"mono", [] { return encodeMp3(with(44100, 1)); }, Expect::Exact, 44100, 1},
    {"22.05 kHz", [] { return encodeMp3(with(22050, 2)); }, Expect::Exact, 22050},
    {"8 kHz", [] { return encodeMp3(with(8000, 1)); }, Expect::Exact, 8000, 1},
    {"48 kHz", [] { return encodeMp3(with(48000, 2)); }, Expect::Exact, 48000},
    {"VBR with a Xing header", [] { return encodeMp3(with(44100, 2, true)); }, Expect::Exact},
    {"ID3v1 only", [] { return encodeMp3({}) + id3v1Tag(); }, Expect::Exact},
    {"a trailing APE tag", [] { return encodeMp3({}) + apeTag(); }, Expect::Exact},
    {"ID3v2 with a 2 MB picture", [] { return id3v2Tag(2 << 20) + encodeMp3({}); }, Expect::Exact},
    {"an ID3v2 header claiming 256 MB", [] { return hugeId3v2Header() + encodeMp3({}); },
     Expect::Silent},
    {"cut in the middle of a frame", [] { return cutInAFrame(encodeMp3({})); }, Expect::Approximate,
     44100, 2, 20 * 1152 / 44100.0},
    {"400 corrupt bytes in the middle", [] { return damagedInTheMiddle(encodeMp3({})); },
     Expect::Approximate},
    {"Layer II", [] { return layerTwoFrames(40); }, Expect::Silent},
    {"random bytes", randomBytes, Expect::Silent},
    {"empty", [] { return std::string(); }, Expect::Silent},
    // The decoder trusts a frame header only when the next frame's header
    // follows it: a lone frame is as good as noise to it.
    {"one frame", [] { return firstFrames(1); }, Expect::Silent},
    {"two frames", [] { return firstFrames(2); }, Expect::Reference, 44100, 2, 2 * 1152 / 44100.0},
    // Each part gives its own decode's length at the first part's rate.
    {"a change of rate and channels", twoFormats, Expect::Approximate, 44100, 2,
     (40 * 1152 + 2 * 41 * 576) / 44100.0},
    {"an Info frame claiming more frames than the file holds", aLyingInfoFrame, Expect::Approximate,
     8000, 1, 2 * 576 / 8000.0 + 1.0},
};

class Mp3VariantTest : public Mp3StreamTest, public ::testing::WithParamInterface<Variant> {};

TEST_P(Mp3VariantTest, PlaysAtItsOwnRateAndLengthOrIsSilent) {
  const Variant& v = GetParam();
  const std::string bytes = v.bytes();
  auto stream = streamOver(bytes);
  if (v.expect == Expect::Silent) {
    EXPECT_EQ(stream, nullptr);
    return;
  }
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->rate(), v.rate);
  EXPECT_EQ(stream->channels(), v.channels);
  ASSERT_EQ(stream->playEx(255, 128, 1000, false), 0);
  const auto& record = headless::streams().at(0);
  EXPECT_EQ(record.frequency, v.rate);
  EXPECT_EQ(record.stereo, v.channels == 2);
  EXPECT_EQ(record.length, v.rate / 10) << "buffers of 100 ms";
  int result = pollWhile(
      *stream, [](int r) { return r == Mp3Stream::kFed; }, 16);
  EXPECT_EQ(result, Mp3Stream::kFinished);
  EXPECT_EQ(record.lateFeeds, 0);

  // The music is what comes before the closing silence.
  std::vector<int16_t> pcm = signedPcm(record);
  const size_t silence = 2 * size_t(record.fragments) * record.length * v.channels;
  ASSERT_GE(pcm.size(), silence);
  pcm.resize(pcm.size() - silence);
  size_t end = pcm.size();
  while (end > 0 && pcm[end - 1] == 0) --end;
  const size_t wanted = size_t(v.seconds * v.rate + 0.5) * v.channels;
  if (v.expect == Expect::Approximate) {
    // Within three frames of the length: damage costs the frames it hits.
    EXPECT_NEAR(double(end), double(wanted), 3.0 * 1152 * v.channels);
    return;
  }
  std::vector<int16_t> want = v.expect == Expect::Exact ? [&] {
    Decoded reference = referenceDecode(bytes);
    EXPECT_EQ(reference.samples.size(), wanted) << "gapless: the tone's length";
    return reference.samples;
  }()
                                                        : referenceDecode(bytes).samples;
  ASSERT_GE(pcm.size(), want.size());
  std::vector<int16_t> music(pcm.begin(), pcm.begin() + want.size());
  EXPECT_TRUE(music == want) << firstDifference(music, want);
  EXPECT_TRUE(std::all_of(pcm.begin() + want.size(), pcm.end(), [](int16_t s) { return s == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Files, Mp3VariantTest, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<Variant>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

}  // namespace
