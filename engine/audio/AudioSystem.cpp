/*
 * Plays short sounds on a fixed set of OpenAL sources and music on two decks that crossfade.
 * Prepare must have loaded a file before Play or PlayMusic can use it, since both only look it up
 * by name. PlayMusic and DuckMusic just leave their wishes under musicMutex_; MusicTick acts on
 * them later, from a streaming thread on the desktop or from the frame start in the browser.
 * Without a device context_ stays null, and Play, Stop and PlayMusic return at once.
 */
#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>  // the device clock; the browser's OpenAL has no extensions header
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <dlfcn.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicDeck.h"
#include "engine/audio/OggDecoder.h"
#include "engine/content/ContentFiles.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

constexpr float kDuckedGain = 0.3f;
constexpr float kDuckDownSeconds = 0.15f;
constexpr float kDuckUpSeconds = 0.6f;
constexpr float kMusicToggleSeconds = 0.3f;
constexpr auto kMusicTick = std::chrono::milliseconds(10);
// Positional sounds: full volume within this distance, half at twice it.
constexpr float kReferenceDistance = 8;
// Beyond this a sound gets no quieter: the clamped inverse model stops at 8 / 60, about 0.13 of
// full volume, not at silence.
constexpr float kMaxDistance = 60;

// The steady clock never jumps when the system time is changed, so fades don't either. Duck
// deadlines and ticks both use it and can be compared.
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Moves value towards target by at most maxStep and never past it, so a fade lands exactly on its
// target and the tests against 0 in MusicTick hold.
float Approach(float value, float target, float maxStep) {
  if (value < target) return std::min(target, value + maxStep);
  return std::max(target, value - maxStep);
}

void SetAlVector(ALuint source, ALenum param, const Vec3& v) {
  alSource3f(source, param, v.x, v.y, -v.z);
}

#ifndef __EMSCRIPTEN__
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// OpenAL Soft asks ALSA for a card, and ALSA prints a page of errors to
// stderr when there is none. A machine without a sound card is not an
// error (our own info line says it), so ALSA's messages go nowhere. The
// handle is kept open while the device is, so the setting stays.
void* QuietenAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!alsa) return nullptr;
  using SetHandler = int (*)(AlsaErrorHandler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(&QuietAlsa);
  return alsa;
}
#endif

#ifdef __EMSCRIPTEN__
// Browsers hold a page's audio until the player acts, and only some events
// count as acting: a touch's end, a click, a key, not a touch's start. The
// toolchain's OpenAL resumes its context on touchstart, which phones refuse,
// so the page resumes it on each of these until it runs.
// clang-format off
EM_JS(void, vorn_audio_unlock_on_first_touch, (), {
  var events = ['touchend', 'pointerup', 'mouseup', 'click', 'keydown'];
  function resume() {
    var ctx = AL.currentCtx && AL.currentCtx.audioCtx;
    if (!ctx) return;
    if (ctx.state == 'running') {
      // The last argument must match the one given to addEventListener, or the listeners would not
      // be found and would stay.
      events.forEach(function(e) { document.removeEventListener(e, resume, true); });
      return;
    }
    ctx.resume();
  }
  events.forEach(function(e) { document.addEventListener(e, resume, true); });
});
// clang-format on
#endif

}  // namespace

// pool_ reads options_ because the parameter has been moved from; options_ is declared first and
// so is ready. The floor of one comes before the cast, which would turn -1 into a huge size.
AudioSystem::AudioSystem(Options options)
    : options_(std::move(options)), pool_(static_cast<size_t>(std::max(1, options_.voices))) {
  if (options_.openDevice) OpenDevice();
}

AudioSystem::~AudioSystem() {
  CloseDevice();
}

void AudioSystem::OpenDevice() {
#ifndef __EMSCRIPTEN__
  // A machine without a sound card is not an error: OpenAL Soft would print
  // one per backend it tried. Our own info line says it (ALSOFT_LOGLEVEL set
  // by the user wins).
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  alsa_ = QuietenAlsa();
#endif
  device_ = alcOpenDevice(nullptr);
  if (!device_) {
    Log::Info("audio: no audio device; playing silently");
    return;
  }
  context_ = alcCreateContext(device_, nullptr);
  // A half-started device is undone completely, leaving both pointers null, because context_ alone
  // tells the other methods whether there is sound.
  if (!context_ || !alcMakeContextCurrent(context_)) {
    Log::Info("audio: the audio device would not start; playing silently");
    if (context_) alcDestroyContext(context_);
    context_ = nullptr;
    alcCloseDevice(device_);
    device_ = nullptr;
    return;
  }
#ifdef __EMSCRIPTEN__
  vorn_audio_unlock_on_first_touch();
#endif
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  sources_.resize(pool_.Size());
  alGenSources(static_cast<ALsizei>(sources_.size()), sources_.data());
  for (ALuint s : sources_) {
    alSourcef(s, AL_REFERENCE_DISTANCE, kReferenceDistance);
    alSourcef(s, AL_MAX_DISTANCE, kMaxDistance);
  }
  // Serial 0 means the voice has not played yet; Play hands out serials from 1.
  serials_.assign(sources_.size(), 0);
  pausedVoices_.assign(sources_.size(), 0);
  decks_[0] = std::make_unique<MusicDeck>();
  decks_[1] = std::make_unique<MusicDeck>();
  ApplyListenerGain();
#ifndef __EMSCRIPTEN__
  // Started last, because the thread uses decks_ as soon as it runs.
  thread_ = std::thread([this] { MusicThread(); });
#endif
}

void AudioSystem::CloseDevice() {
  if (!context_) return;
  {
    // The flag is set under the lock so the thread cannot check it, miss the change and then sleep
    // through the notify.
    std::lock_guard lock(musicMutex_);
    stopThread_ = true;
  }
  musicWake_.notify_all();
  // Joined before the decks are destroyed, since the thread still uses them, and after the lock is
  // released, since the thread needs it to leave its wait.
  if (thread_.joinable()) thread_.join();
  decks_[0].reset();
  decks_[1].reset();
  // Sources go before the buffers: OpenAL refuses to delete a buffer that is still attached to a
  // source.
  alSourceStopv(static_cast<ALsizei>(sources_.size()), sources_.data());
  alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
  for (auto& [file, clip] : clips_) {
    if (clip.buffer) alDeleteBuffers(1, &clip.buffer);
  }
  clips_.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
  context_ = nullptr;
  device_ = nullptr;
}

AudioSystem::Clip* AudioSystem::Find(std::string_view file) {
  auto it = clips_.find(file);
  return it == clips_.end() ? nullptr : &it->second;
}

void AudioSystem::Prepare(const AudioClip& clip, bool forMusic) {
  if (!context_ || clip.file.empty()) return;
  Clip* known = Find(clip.file);
  // A failed file is not tried again. One entry can hold both forms, so a file prepared as a sound
  // is still read again when it is first wanted as music, and the other way round.
  if (known && (known->failed || (forMusic ? known->bytes != nullptr : known->buffer != 0))) return;
  Clip& entry = known ? *known : clips_[clip.file];
  auto bytes = std::make_shared<std::string>();
  std::string error;
  const std::filesystem::path path = std::filesystem::path(options_.contentRoot) / clip.file;
  // The path check comes first and leaves error empty, which is how the message below tells a
  // refused path from a failed read.
  if (!SafeContentPath(clip.file) || !ReadContentFile(path, *bytes, error)) {
    Log::Error("audio: content/" + clip.file + ": " +
               (error.empty() ? "not a content path" : error) + "; it plays as silence");
    entry.failed = true;
    return;
  }
  if (forMusic) {
    // Checked now, so a broken track is one line at load, not one per screen.
    OggStream probe;
    if (!probe.Open(bytes, error)) {
      Log::Error("audio: content/" + clip.file + ": " + error + "; it plays as silence");
      entry.failed = true;
      return;
    }
    entry.bytes = std::move(bytes);
    return;
  }
  DecodedAudio pcm = DecodeOgg(*bytes, error);
  if (pcm.Empty() || pcm.channels < 1 || pcm.channels > 2) {
    Log::Error("audio: content/" + clip.file + ": " +
               (error.empty() ? "must be mono or stereo" : error) + "; it plays as silence");
    entry.failed = true;
    return;
  }
  alGenBuffers(1, &entry.buffer);
  alBufferData(entry.buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
               pcm.samples.data(), static_cast<ALsizei>(pcm.samples.size() * sizeof(int16_t)),
               pcm.sampleRate);
  // Samples of both channels are counted together: 88200 stereo samples are 44100 frames, one
  // second at 44100 Hz.
  const size_t frames = pcm.samples.size() / static_cast<size_t>(pcm.channels);
  entry.seconds = static_cast<float>(frames) / static_cast<float>(pcm.sampleRate);
}

// A paused voice counts as sounding, so a held sound does not look like a free voice.
bool AudioSystem::Sounding(size_t voice) const {
  ALint state = AL_STOPPED;
  alGetSourcei(sources_[voice], AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

SoundHandle AudioSystem::Play(const AudioClip& clip, const SoundParams& params) {
  if (!context_ || !soundOn_ || paused_) return {};
  const Clip* c = Find(clip.file);
  if (!c || !c->buffer) return {};
  const auto voice = pool_.Claim(params.priority, [this](size_t i) { return Sounding(i); });
  if (!voice) return {};
  const ALuint s = sources_[*voice];
  // The claimed voice may still be playing, and OpenAL rejects a new buffer on a source that is
  // playing or paused.
  alSourceStop(s);
  alSourcei(s, AL_BUFFER, static_cast<ALint>(c->buffer));
  alSourcef(s, AL_GAIN, std::max(0.0f, clip.volume * params.volume));
  const float pitch = std::clamp(params.pitch, 0.25f, 4.0f);
  alSourcef(s, AL_PITCH, pitch);
  alSourcei(s, AL_LOOPING, clip.loop ? AL_TRUE : AL_FALSE);
  // A sound that is not spatial is placed relative to the listener at distance zero, so moving the
  // camera does not change it.
  alSourcei(s, AL_SOURCE_RELATIVE, params.spatial ? AL_FALSE : AL_TRUE);
  SetAlVector(s, AL_POSITION, params.spatial ? params.position : Vec3{});
  alSourcePlay(s);
  // Pitch changes the length too: a 2 s clip at pitch 2 ducks the music for 1 s.
  if (params.duckMusic) DuckMusic(c->seconds / pitch);
  // A fresh serial makes handles to the voice's earlier sound stale, so Stop on one of them cannot
  // cut this sound off.
  serials_[*voice] = ++nextSerial_;
  return {static_cast<int>(*voice), serials_[*voice]};
}

void AudioSystem::Stop(SoundHandle handle) {
  if (!context_ || handle.voice < 0) return;
  const auto v = static_cast<size_t>(handle.voice);
  if (v < sources_.size() && serials_[v] == handle.serial) alSourceStop(sources_[v]);
}

void AudioSystem::StopAllSounds() {
  if (!context_) return;
  alSourceStopv(static_cast<ALsizei>(sources_.size()), sources_.data());
}

void AudioSystem::PlayMusic(const AudioClip* clip, float fadeSeconds) {
  if (!context_) return;
  const Clip* c = clip ? Find(clip->file) : nullptr;
  std::lock_guard lock(musicMutex_);
  // A clip that was not prepared for music has no bytes and so acts like null: the current track
  // fades out. There is one request slot, so a second call before the next tick replaces the
  // first.
  request_.bytes = c ? c->bytes : nullptr;
  request_.file = c && c->bytes ? clip->file : std::string();
  request_.volume = clip ? clip->volume : 1;
  request_.loop = clip ? clip->loop : true;
  request_.fade = std::max(0.0f, fadeSeconds);
  request_.pending = true;
}

void AudioSystem::DuckMusic(float seconds) {
  std::lock_guard lock(musicMutex_);
  // The later deadline wins, so a short jingle cannot end the duck of a longer one.
  duckUntil_ = std::max(duckUntil_, SteadySeconds() + seconds);
}

void AudioSystem::SetSoundOn(bool on) {
  soundOn_ = on;
  // Loops are stopped for good; switching sound on again does not restart them.
  if (!on) StopAllSounds();
}

void AudioSystem::SetMusicOn(bool on) {
  std::lock_guard lock(musicMutex_);
  musicOn_ = on;
}

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyListenerGain();
}

void AudioSystem::SetMuted(bool muted) {
  muted_ = muted;
  ApplyListenerGain();
}

void AudioSystem::ApplyListenerGain() {
  if (context_) alListenerf(AL_GAIN, muted_ ? 0.0f : masterVolume_);
}

void AudioSystem::SetPaused(bool paused) {
  // Holding the lock keeps MusicTick from feeding a deck halfway through the change.
  std::lock_guard lock(musicMutex_);
  if (paused == paused_) return;
  paused_ = paused;
  if (!context_) return;
  for (size_t i = 0; i < sources_.size(); ++i) {
    if (paused) {
      ALint state = AL_STOPPED;
      alGetSourcei(sources_[i], AL_SOURCE_STATE, &state);
      // Only voices that were playing are remembered. Playing a finished source on resume would
      // start its sound again from the beginning.
      pausedVoices_[i] = state == AL_PLAYING;
      if (pausedVoices_[i]) alSourcePause(sources_[i]);
    } else if (pausedVoices_[i]) {
      alSourcePlay(sources_[i]);
      pausedVoices_[i] = 0;
    }
  }
  for (auto& deck : decks_) {
    if (paused) {
      deck->Pause();
    } else {
      deck->Resume();
    }
  }
  lastTick_ = -1;  // no fade or duck runs on across the pause
}

void AudioSystem::OnApplicationPause(Runtime&, bool paused) {
  SetPaused(paused);
}

double AudioSystem::MixedSeconds() const {
#ifdef __EMSCRIPTEN__
  return -1;
#else
  if (!device_ || !alcIsExtensionPresent(device_, "ALC_SOFT_device_clock")) return -1;
  auto get =
      reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device_, "alcGetInteger64vSOFT"));
  if (!get) return -1;
  ALCint64SOFT ns = 0;
  get(device_, ALC_DEVICE_CLOCK_SOFT, 1, &ns);
  return static_cast<double>(ns) * 1e-9;
#endif
}

float AudioSystem::NextPitchJitter(float range) {
  // Returns before the generator moves, so sounds without jitter do not shift the sequence for the
  // others.
  if (range <= 0) return 0;
  // xorshift32: the same offsets on every platform.
  pitchSeed_ ^= pitchSeed_ << 13;
  pitchSeed_ ^= pitchSeed_ >> 17;
  pitchSeed_ ^= pitchSeed_ << 5;
  // The top 24 bits fit a float exactly, so unit stays below 1. A unit of 0.75 with a range of 0.1
  // gives (1.5 - 1) * 0.1 = 0.05.
  const float unit = static_cast<float>(pitchSeed_ >> 8) / static_cast<float>(1u << 24);
  return (unit * 2 - 1) * range;
}

void AudioSystem::OnFrameStart(Runtime&) {
#ifdef __EMSCRIPTEN__
  if (!context_) return;
  std::lock_guard lock(musicMutex_);
  MusicTick(SteadySeconds());
#endif
}

void AudioSystem::OnPresent(Runtime& rt) {
  if (context_) PlaceListener(rt);
}

// The listener sits on the main camera: the enabled one tagged "MainCamera",
// else the first enabled camera (as the renderer chooses).
void AudioSystem::PlaceListener(Runtime& rt) {
  const Camera* chosen = nullptr;
  rt.ForEachOfType<Camera>([&chosen](Camera& c) {
    if (!c.IsActiveAndEnabled()) return;
    const bool tagged = c.GetObject().CompareTag("MainCamera");
    // A tagged camera replaces an untagged choice but not a tagged one, so among several tagged
    // cameras the first visited wins.
    if (!chosen || (tagged && !chosen->GetObject().CompareTag("MainCamera"))) chosen = &c;
  });
  // With no enabled camera the listener stays where it was last placed.
  if (!chosen) return;
  const Transform& t = chosen->GetTransform();
  const Vec3 p = t.Position();
  const Vec3 f = t.Forward();
  const Vec3 u = t.Up();
  alListener3f(AL_POSITION, p.x, p.y, -p.z);
  // OpenAL expects the forward vector first, then up, in one array of six.
  const ALfloat orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

void AudioSystem::MusicThread() {
  // The lock is held through each tick and released only while waiting, which is when the frame
  // thread's calls get in. MusicTick takes no lock itself; its caller must hold it.
  std::unique_lock lock(musicMutex_);
  while (!stopThread_) {
    MusicTick(SteadySeconds());
    musicWake_.wait_for(lock, kMusicTick, [this] { return stopThread_; });
  }
}

void AudioSystem::StartRequestedMusic() {
  request_.pending = false;
  MusicDeck& current = *decks_[currentDeck_];
  // The same track is turned back up on its own deck instead of restarting. The request's volume,
  // loop and fade are then not used.
  const bool same = current.Active() && !request_.file.empty() && current.File() == request_.file;
  if (same) {
    current.target = 1;  // it may have been fading out
    return;
  }
  current.target = 0;
  current.fadeSeconds = request_.fade;
  // For silence currentDeck_ stays put, so asking for the same track during its fade-out still
  // finds it above.
  if (!request_.bytes) return;
  // The old track keeps fading on its deck while the new one starts on the other, which gives the
  // crossfade.
  currentDeck_ = 1 - currentDeck_;
  MusicDeck& next = *decks_[currentDeck_];
  std::string error;
  if (!next.Start(request_.bytes, request_.file, request_.loop, request_.volume, error)) {
    Log::Error("audio: content/" + request_.file + ": " + error);
    return;
  }
  next.target = 1;
  next.fadeSeconds = request_.fade;
}

void AudioSystem::MusicTick(double now) {
  if (paused_) return;
  // The first tick, and the first after a pause, has no earlier time to measure from, so it moves
  // no fade.
  const float dt = lastTick_ < 0 ? 0 : static_cast<float>(now - lastTick_);
  lastTick_ = now;
  if (request_.pending) StartRequestedMusic();
  const bool ducked = now < duckUntil_;
  // The step is scaled by the distance, 1 - 0.3 = 0.7, so a full move takes the stated time. A
  // 0.01 s tick lowers the level by about 0.047 or raises it by about 0.012.
  duck_ = Approach(duck_, ducked ? kDuckedGain : 1,
                   dt * (1 - kDuckedGain) / (ducked ? kDuckDownSeconds : kDuckUpSeconds));
  // Switching music off or on fades too: a cut would click.
  musicLevel_ = Approach(musicLevel_, musicOn_ ? 1.0f : 0.0f, dt / kMusicToggleSeconds);
  const float scale = duck_ * musicLevel_;
  for (auto& deck : decks_) {
    if (!deck->Active()) continue;
    // With a fade of 0.5 s, a 0.01 s tick moves the gain by 0.02. A fade of zero steps the whole
    // range at once and avoids dividing by zero.
    const float step = deck->fadeSeconds > 0 ? dt / deck->fadeSeconds : 1;
    deck->gain = Approach(deck->gain, deck->target, step);
    deck->ApplyGain(scale);
    // Both are tested because a deck fading in can also have a gain of 0, but its target is 1 and
    // it must keep playing.
    if (deck->gain <= 0 && deck->target <= 0) {
      deck->Stop();
      continue;
    }
    deck->Pump();
  }
}

}  // namespace engine
