#pragma once
// The runtime's sound: one OpenAL device and context, a pool of voices for
// one-shot sounds, two music decks that crossfade, the listener on the main
// camera, and the player's toggles. Add it as a module:
//   rt.AddModule<AudioSystem>(AudioSystem::Options{contentRoot});
// and reach it with AudioSystem::Of(rt) (null when there is none).
//
// A machine without an audio device (CI, a headless box, a page whose
// browser refuses audio) plays silently: one info line at start, every call
// below still works and does nothing audible.
//
// In the browser the page's audio is held until the player's first touch
// ends (the browser's unlock rule): until then nothing is heard.
//
// Threads: OpenAL mixes on its own thread. Music is decoded a few thousand
// frames ahead into a few queued buffers; on the desktop a streaming thread
// of this module does that, in the browser (no threads there) the frame
// start does. Short clips are decoded once, when a source or cue naming
// them wakes (Prepare); playing one afterwards allocates nothing.
//
// Coordinates: the world is left-handed (+Z forward), OpenAL right-handed;
// positions and directions cross over here by negating Z.

#include <AL/alc.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/VoicePool.h"
#include "engine/math/Math.h"
#include "engine/scene/Runtime.h"

namespace engine {

class AudioClip;
class MusicDeck;

// How one sound plays.
struct SoundParams {
  float volume = 1;  // times the clip's own
  float pitch = 1;
  bool spatial = false;  // at `position`, heard from the listener; else straight to the ears
  Vec3 position{};
  // Higher survives a burst (see VoicePool).
  int priority = 0;
  // The music steps back while this sound plays (the won and lost jingles).
  bool duckMusic = false;
};

// A playing sound, to stop it (a loop) later. Stale once its voice is reused.
struct SoundHandle {
  int voice = -1;
  uint64_t serial = 0;
};

class AudioSystem : public RuntimeModule {
 public:
  struct Options {
    std::string contentRoot = "content";
    // False: no device at all (silent), e.g. `vorn --headless`.
    bool openDevice = true;
    int voices = 24;
  };

  explicit AudioSystem(Options options);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static AudioSystem* Of(Runtime& rt) { return rt.GetModule<AudioSystem>(); }
  bool HasDevice() const { return context_ != nullptr; }

  // Decodes a short clip into a buffer once per file (or, for music, reads
  // its bytes for streaming). A file that is missing or not Ogg Vorbis is
  // one error line, once; the clip then plays as silence.
  void Prepare(const AudioClip& clip, bool forMusic = false);

  // One-shot (or looping) sound on a free voice. Allocates nothing. A none
  // handle when nothing plays: no device, sound off, paused, a clip never
  // prepared, or the burst outranked it.
  SoundHandle Play(const AudioClip& clip, const SoundParams& params);
  void Stop(SoundHandle handle);
  void StopAllSounds();

  // The loop to play now, faded in over `fadeSeconds` while the one playing
  // fades out; the same loop again keeps playing. Null: fade to silence.
  void PlayMusic(const AudioClip* clip, float fadeSeconds);
  // Steps the music back for `seconds` (a jingle), then lets it return.
  void DuckMusic(float seconds);

  // The player's toggles (stored by the game, applied here).
  void SetSoundOn(bool on);
  bool SoundOn() const { return soundOn_; }
  void SetMusicOn(bool on);
  bool MusicOn() const { return musicOn_; }
  void SetMasterVolume(float volume);  // 0..1
  float MasterVolume() const { return masterVolume_; }
  // Everything silent for this run, whatever the toggles (`vorn --mute`).
  void SetMuted(bool muted);
  bool Muted() const { return muted_; }

  // Backgrounding: every voice and the music hold where they are.
  void SetPaused(bool paused);
  bool Paused() const {
    std::lock_guard lock(musicMutex_);
    return paused_;
  }

  // Seconds of sound the device has mixed since it opened (-1 without a
  // device clock): lines an event up with a recording of the output.
  double MixedSeconds() const;

  // A pitch offset within +-range. Sound has a generator of its own: it never
  // moves the game's shared random sequence (replays stay frame for frame).
  float NextPitchJitter(float range);

  void OnFrameStart(Runtime& rt) override;
  void OnPresent(Runtime& rt) override;
  void OnApplicationPause(Runtime& rt, bool paused) override;

 private:
  struct Clip {
    unsigned buffer = 0;  // AL buffer, 0: silent
    float seconds = 0;
    std::shared_ptr<const std::string> bytes;  // music: the file, streamed
    bool failed = false;
  };
  struct MusicRequest {
    std::shared_ptr<const std::string> bytes;  // null: silence
    std::string file;
    float volume = 1;
    float fade = 0;
    bool loop = true;
    bool pending = false;
  };

  void OpenDevice();
  void CloseDevice();
  Clip* Find(std::string_view file);
  void ApplyListenerGain();
  void PlaceListener(Runtime& rt);
  bool Sounding(size_t voice) const;
  // Music, under musicMutex_: start what was asked, fade, duck, stream.
  void MusicTick(double now);
  void StartRequestedMusic();
  void MusicThread();

  Options options_;
  void* alsa_ = nullptr;  // ALSA, held open while its errors are silenced
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::map<std::string, Clip, std::less<>> clips_;
  std::vector<unsigned> sources_;
  std::vector<uint64_t> serials_;
  std::vector<char> pausedVoices_;
  VoicePool pool_;
  uint64_t nextSerial_ = 0;
  uint32_t pitchSeed_ = 0x9e3779b9u;

  bool soundOn_ = true;
  bool musicOn_ = true;
  float masterVolume_ = 1;
  bool muted_ = false;
  bool paused_ = false;

  // Shared with the streaming thread.
  mutable std::mutex musicMutex_;
  std::condition_variable musicWake_;
  bool stopThread_ = false;
  MusicRequest request_;
  std::unique_ptr<MusicDeck> decks_[2];
  int currentDeck_ = 0;
  double duckUntil_ = 0;
  float duck_ = 1;
  float musicLevel_ = 1;
  double lastTick_ = -1;
  std::thread thread_;
};

}  // namespace engine
