#pragma once
// One music player of the audio system: an OpenAL source fed by a decoding
// stream through a few queued buffers. Two decks crossfade. Used only under
// the audio system's music lock.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/OggDecoder.h"

namespace engine {

class MusicDeck {
 public:
  MusicDeck();
  ~MusicDeck();
  MusicDeck(const MusicDeck&) = delete;
  MusicDeck& operator=(const MusicDeck&) = delete;

  // Opens the track and queues its first buffers, silent (gain 0).
  bool Start(std::shared_ptr<const std::string> bytes, const std::string& file, bool loop,
             float volume, std::string& error);
  void Stop();
  bool Active() const { return stream_.IsOpen(); }
  const std::string& File() const { return file_; }

  // Refills the buffers OpenAL has played; restarts after an underrun.
  void Pump();
  void Pause();
  void Resume();

  // The fade: the audio system moves `gain` towards `target` over
  // `fadeSeconds`.
  float gain = 0;
  float target = 0;
  float fadeSeconds = 0.5f;
  // Sets the source's gain: the fade times the clip's volume times `scale`.
  void ApplyGain(float scale);

 private:
  static constexpr int kBuffers = 3;
  static constexpr int kFramesPerBuffer = 8192;
  bool Fill(unsigned buffer);

  unsigned source_ = 0;
  unsigned buffers_[kBuffers] = {};
  OggStream stream_;
  std::vector<int16_t> pcm_;
  std::string file_;
  bool loop_ = true;
  float volume_ = 1;
  bool paused_ = false;
};

}  // namespace engine
