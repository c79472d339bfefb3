// What the music costs: the day's tune decoded through the MP3 stream into
// the double's audio stream, as a day feeds it, in seconds of music per
// second of processor time and in processor time per 1/60 s of music, a
// frame's worth. Run from the run folder, for the data files:
//   cd build/run && ../tests/bench/mp3_bench
#include <benchmark/benchmark.h>

#include <string>

#include "audio/mp3_stream.h"
#include "data/data_files.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/support/mp3_files.h"

namespace {

void DecodeTheDaysTune(benchmark::State& state) {
  const std::string bytes = readFileBytes(data_files::kMainLevelMusic);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  double seconds = 0;
  for (auto _ : state) {
    headless::reset();
    platform::installSound();
    auto stream = Mp3Stream::createFromMemory(data, bytes.size());
    if (!stream) {
      state.SkipWithError("the tune does not decode");
      return;
    }
    stream->playEx(255, 128, 1000, true);
    // A minute of play, fed once a frame.
    for (int frame = 0; frame < 3600; ++frame) {
      stream->poll();
      headless::advance(16);
    }
    seconds += double(headless::streams().at(0).pcm.size()) / (44100 * 4);
  }
  state.counters["music_s_per_cpu_s"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
  // What a frame of the game pays to keep the tune going: the processor
  // time per 1/60 s of music.
  state.counters["cpu_s_per_60th_s"] =
      benchmark::Counter(seconds * 60, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(DecodeTheDaysTune)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
