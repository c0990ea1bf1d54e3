/*
 * Decodes Ogg Vorbis data held in memory into interleaved 16-bit samples, either whole or piece by
 * piece through a stream. Both ways open the data with stb_vorbis, take channel count and rate
 * from it and report failure through an error string. The decoder reads the bytes in place rather
 * than copying them, so the stream shares ownership of them until Close.
 */
#include "engine/audio/OggDecoder.h"

#include <cstdlib>

// stb_vorbis is one C file; this is its one translation unit.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#define STB_VORBIS_NO_STDIO
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

std::string VorbisError(int code) {
  return "not a readable Ogg Vorbis file (code " + std::to_string(code) + ")";
}

const unsigned char* Bytes(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

DecodedAudio DecodeOgg(const std::string& bytes, std::string& error) {
  DecodedAudio out;
  int code = 0;
  stb_vorbis* v =
      stb_vorbis_open_memory(Bytes(bytes), static_cast<int>(bytes.size()), &code, nullptr);
  if (!v) {
    error = VorbisError(code);
    return out;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  out.channels = info.channels;
  out.sampleRate = static_cast<int>(info.sample_rate);
  const unsigned frames = stb_vorbis_stream_length_in_samples(v);
  out.samples.resize(static_cast<size_t>(frames) * static_cast<size_t>(info.channels));
  // The library takes its limit in single samples but returns frames, that is, samples per
  // channel.
  const int got = out.samples.empty() ? 0
                                      : stb_vorbis_get_samples_short_interleaved(
                                            v, info.channels, out.samples.data(),
                                            static_cast<int>(out.samples.size()));
  stb_vorbis_close(v);
  // Trims to what was really decoded: if 1000 stereo frames were announced and 900 came, 2000
  // samples shrink to 1800.
  out.samples.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));
  if (out.samples.empty()) error = "no audio in the file";
  return out;
}

OggStream::~OggStream() {
  Close();
}

bool OggStream::Open(std::shared_ptr<const std::string> bytes, std::string& error) {
  Close();
  if (!bytes) {
    error = "no data";
    return false;
  }
  int code = 0;
  vorbis_ = stb_vorbis_open_memory(Bytes(*bytes), static_cast<int>(bytes->size()), &code, nullptr);
  if (!vorbis_) {
    error = VorbisError(code);
    return false;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis_);
  channels_ = info.channels;
  sampleRate_ = static_cast<int>(info.sample_rate);
  // Taken only once opening has succeeded, so a failed Open leaves the stream closed and empty.
  // Moving the pointer does not move the string the decoder is reading.
  bytes_ = std::move(bytes);
  return true;
}

void OggStream::Close() {
  // The decoder goes before the bytes it reads from are released.
  if (vorbis_) stb_vorbis_close(vorbis_);
  vorbis_ = nullptr;
  bytes_.reset();
}

// Asked for 8192 frames with 5000 left, a loop takes those 5000, gets an empty read, seeks to the
// start and takes 3192 more; without loop it returns 5000.
int OggStream::Read(int16_t* out, int frames, bool loop) {
  if (!vorbis_) return 0;
  int done = 0;
  bool rewound = false;
  while (done < frames) {
    const int got = stb_vorbis_get_samples_short_interleaved(
        vorbis_, channels_, out + static_cast<ptrdiff_t>(done) * channels_,
        (frames - done) * channels_);
    done += got;
    if (got > 0) {
      rewound = false;
      continue;
    }
    // At the end: a loop starts over (once per empty read, so a file with
    // no frames cannot spin here).
    if (!loop || rewound) break;
    stb_vorbis_seek_start(vorbis_);
    rewound = true;
  }
  return done;
}

}  // namespace engine
