#pragma once
// Ogg Vorbis decoding (stb_vorbis): a whole clip at once for short sounds, or
// a stream that decodes the next few thousand frames into a buffer the caller
// owns, for music. A stream allocates when it opens and never while it plays.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stb_vorbis;

namespace engine {

struct DecodedAudio {
  std::vector<int16_t> samples;  // interleaved
  int channels = 0;
  int sampleRate = 0;
  bool Empty() const { return samples.empty(); }
};

// The whole file; on failure an empty result and `error` says why.
DecodedAudio DecodeOgg(const std::string& bytes, std::string& error);

class OggStream {
 public:
  OggStream() = default;
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  // Reads from `bytes`, which it keeps alive. False (and `error`) when the
  // data is not Ogg Vorbis.
  bool Open(std::shared_ptr<const std::string> bytes, std::string& error);
  void Close();
  bool IsOpen() const { return vorbis_ != nullptr; }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }

  // Fills `out` (interleaved, a multiple of the channel count) and returns
  // the frames written. With `loop` the end of the file joins its start
  // without a gap; without it, fewer frames than asked means the end.
  int Read(int16_t* out, int frames, bool loop);

 private:
  std::shared_ptr<const std::string> bytes_;
  stb_vorbis* vorbis_ = nullptr;
  int channels_ = 0;
  int sampleRate_ = 0;
};

}  // namespace engine
