/*
 * Points OpenAL Soft at a wave file through a config file and environment variables, parses that
 * file into float samples, and measures loudness and jumps over stretches of time. A test
 * constructs the recording before the audio device opens, steps its frames against the wall clock,
 * closes the device and then reads. Reading fills in the channel count and rate, which the
 * measurements need to turn seconds into indices of the interleaved samples.
 */
#include "engine/testing/WaveRecording.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/testing/TestRuntime.h"

namespace engine::testing {
namespace {

// Built byte by byte, so neither alignment nor the host's byte order matters: 44 AC 00 00 gives
// 0xAC44, 44100.
uint32_t Le32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t Le16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

void RunInRealTime(TestRuntime& t, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    t.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
}

WaveRecording::WaveRecording(const std::filesystem::path& folder) {
  file_ = folder / "mix.wav";
  const std::filesystem::path conf = folder / "alsoft.conf";
  std::ofstream out(conf);
  out << "[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\n"
         "sample-type = int16\nhrtf = false\n[wave]\nfile = "
      << file_.string() << "\n";
  // Closed here so the text is flushed before the library reads it.
  out.close();
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  setenv("ALSOFT_DRIVERS", "wave", 1);
}

// Walks the chunks after the 12-byte header until the data chunk. Samples are appended, so pass an
// empty `out`. A file that cannot be opened yields no bytes and fails the header check.
bool WaveRecording::Read(WaveSamples& out, std::string& error) const {
  std::ifstream in(file_, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "no wave file at " + file_.string();
    return false;
  }
  int bits = 0;
  bool isFloat = false;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint32_t size = Le32(&bytes[at + 4]);
    const unsigned char* body = &bytes[at + 8];
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && at + 8 + 16 <= bytes.size()) {
      const uint16_t tag = Le16(body);
      out.channels = Le16(body + 2);
      out.rate = static_cast<int>(Le32(body + 4));
      bits = Le16(body + 14);
      // 0xFFFE: the extensible form, whose sub-format starts with the tag.
      isFloat = tag == 3 || (tag == 0xFFFE && size >= 26 && Le16(body + 24) == 3);
    } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
      // The size is written when the device closes; read to the end anyway.
      const size_t bytesPer = static_cast<size_t>(bits / 8);
      // Rejecting other depths leaves bytesPer at 2 or 4, so the loop below moves forward; an
      // incomplete last sample is dropped.
      if (out.channels <= 0 || (bits != 16 && bits != 32)) {
        error = "unexpected wave format";
        return false;
      }
      for (size_t p = at + 8; p + bytesPer <= bytes.size(); p += bytesPer) {
        if (bits == 16) {
          // Dividing by 32768 maps -32768 to -1 and 16384 to 0.5.
          out.samples.push_back(static_cast<int16_t>(Le16(&bytes[p])) / 32768.0f);
        } else if (isFloat) {
          float f = 0;
          std::memcpy(&f, &bytes[p], 4);
          out.samples.push_back(f);
        } else {
          out.samples.push_back(static_cast<float>(static_cast<int32_t>(Le32(&bytes[p]))) /
                                2147483648.0f);
        }
      }
      return true;
    }
    // Chunks are padded to an even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
    at += 8 + size + (size & 1);
  }
  error = "wave file without data";
  return false;
}

double WaveSamples::Seconds() const {
  return channels > 0 && rate > 0 ? static_cast<double>(samples.size()) / channels / rate : 0;
}

namespace {

// The interleaved index range of [from, to) seconds, clamped to the data.
std::pair<size_t, size_t> Span(const WaveSamples& w, double from, double to) {
  // Callers check `channels` first, as it divides here.
  const size_t frameCount = w.samples.size() / static_cast<size_t>(w.channels);
  const auto frames = static_cast<double>(frameCount);
  // Truncates to a whole frame before multiplying by the channels, so an index starts on the first
  // channel: 0.5 s of 44100 Hz stereo is frame 22050, index 44100.
  const auto clampFrame = [&](double t) {
    return static_cast<size_t>(std::clamp(t * w.rate, 0.0, frames)) *
           static_cast<size_t>(w.channels);
  };
  return {clampFrame(from), clampFrame(to)};
}

}  // namespace

float WaveSamples::Rms(double from, double to) const {
  if (channels <= 0) return 0;
  const auto [a, b] = Span(*this, from, to);
  // An empty or reversed range counts as silence and avoids dividing by zero.
  if (b <= a) return 0;
  double sum = 0;
  for (size_t i = a; i < b; ++i)
    sum += static_cast<double>(samples[i]) * samples[i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(b - a)));
}

float WaveSamples::MaxStep(double from, double to) const {
  if (channels <= 0) return 0;
  const auto [a, b] = Span(*this, from, to);
  float most = 0;
  const auto ch = static_cast<size_t>(channels);
  // Starts one frame in and looks back `ch` samples, which compares like channels: stereo 0, 0.5,
  // 0.1, 0.5 gives 0.1, not 0.5.
  for (size_t i = a + ch; i < b; ++i)
    most = std::max(most, std::abs(samples[i] - samples[i - ch]));
  return most;
}

}  // namespace engine::testing
