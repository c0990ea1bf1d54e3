#pragma once
// Records what OpenAL Soft mixes, for audio tests: routes the library to its
// wave-file backend through a config file naming the output, in `folder`.
// Construct it before the first audio device of the process opens (the
// library reads its config once); read the file after the device closed.
// The backend mixes in real time, so a test paces its frames with the clock.

#include <filesystem>
#include <string>
#include <vector>

namespace engine::testing {

class TestRuntime;

// Steps `t` for `seconds` of wall-clock time, a frame about every 16 ms: the
// wave backend mixes in real time, so a recorded scene keeps to its pace.
void RunInRealTime(TestRuntime& t, double seconds);

struct WaveSamples {
  std::vector<float> samples;  // interleaved, -1..1
  int channels = 0;
  int rate = 0;

  double Seconds() const;
  // Root mean square over [from, to) seconds (all channels).
  float Rms(double from, double to) const;
  // The largest change from one sample to the next on one channel, over
  // [from, to) seconds: a click shows as a step far above the music's own.
  float MaxStep(double from, double to) const;
};

class WaveRecording {
 public:
  explicit WaveRecording(const std::filesystem::path& folder);
  const std::filesystem::path& File() const { return file_; }
  // The recorded output; false and `error` when it cannot be read.
  bool Read(WaveSamples& out, std::string& error) const;

 private:
  std::filesystem::path file_;
};

}  // namespace engine::testing
