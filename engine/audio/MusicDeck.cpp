/*
 * Streams one music track by cycling three buffers of decoded samples through an OpenAL source.
 * Start fills and queues them, and Pump must then be called regularly to refill those already
 * played. The open stream is what makes the deck active, so Stop, which closes it, also ends a
 * track that has run out. Start leaves the gain at 0: nothing is heard until the owner raises it
 * and calls ApplyGain.
 */
#include "engine/audio/MusicDeck.h"

#include <AL/al.h>

namespace engine {

MusicDeck::MusicDeck() {
  alGenSources(1, &source_);
  alGenBuffers(kBuffers, buffers_);
  // Fixed at the listener with no rolloff, so the listener's movement does not change the music's
  // level.
  alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source_, AL_POSITION, 0, 0, 0);
  alSourcef(source_, AL_ROLLOFF_FACTOR, 0);
  alSourcef(source_, AL_GAIN, 0);
  // Room for a stereo buffer: the stream never allocates once started.
  pcm_.resize(static_cast<size_t>(kFramesPerBuffer) * 2);
}

MusicDeck::~MusicDeck() {
  // OpenAL refuses to delete buffers still attached to a source; Stop detaches them.
  Stop();
  alDeleteSources(1, &source_);
  alDeleteBuffers(kBuffers, buffers_);
}

bool MusicDeck::Start(std::shared_ptr<const std::string> bytes, const std::string& file, bool loop,
                      float volume, std::string& error) {
  Stop();
  if (!stream_.Open(std::move(bytes), error)) return false;
  if (stream_.Channels() < 1 || stream_.Channels() > 2) {
    error = "music must be mono or stereo";
    stream_.Close();
    return false;
  }
  file_ = file;
  loop_ = loop;
  volume_ = volume;
  paused_ = false;
  gain = 0;
  ApplyGain(0);
  int queued = 0;
  for (unsigned b : buffers_) {
    // A short track may not fill all three: 10000 frames without loop give 8192, then 1808, then
    // nothing.
    if (!Fill(b)) break;
    alSourceQueueBuffers(source_, 1, &b);
    ++queued;
  }
  if (queued > 0) alSourcePlay(source_);
  return true;
}

void MusicDeck::Stop() {
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);  // unqueues every buffer
  stream_.Close();
  file_.clear();
  gain = 0;
  target = 0;
}

bool MusicDeck::Fill(unsigned buffer) {
  const int frames = stream_.Read(pcm_.data(), kFramesPerBuffer, loop_);
  if (frames <= 0) return false;
  const ALenum format = stream_.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(buffer, format, pcm_.data(),
               frames * stream_.Channels() * static_cast<int>(sizeof(int16_t)),
               stream_.SampleRate());
  return true;
}

void MusicDeck::Pump() {
  // A paused source is not AL_PLAYING either, so without this check the restart below would undo
  // the pause.
  if (!Active() || paused_) return;
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0; --processed) {
    ALuint b = 0;
    alSourceUnqueueBuffers(source_, 1, &b);
    // At the end of the track the buffer stays out, so the queue drains to 0 only once everything
    // has been played.
    if (Fill(b)) alSourceQueueBuffers(source_, 1, &b);
  }
  ALint queued = 0;
  ALint state = 0;
  alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (queued == 0) {
    Stop();  // a track without loop has ended
  } else if (state != AL_PLAYING) {
    alSourcePlay(source_);  // it ran dry under load
  }
}

void MusicDeck::Pause() {
  if (!Active()) return;
  paused_ = true;
  alSourcePause(source_);
}

void MusicDeck::Resume() {
  if (!Active() || !paused_) return;
  paused_ = false;
  alSourcePlay(source_);
}

void MusicDeck::ApplyGain(float scale) {
  alSourcef(source_, AL_GAIN, gain * volume_ * scale);
}

}  // namespace engine
