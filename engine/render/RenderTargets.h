#pragma once
// Off-screen targets of the renderer (need a current GL context).
//
// ShadowTarget: a depth texture the sun's view is drawn into, sampled with
// depth comparison and linear filtering, so every lookup is already a small
// percentage-closer filter (the shader adds a few taps around it).
//
// MsaaTarget: a multisampled colour and depth target the frame is drawn into
// and resolved from into the window's framebuffer. The desktop window gets
// its antialiasing this way whatever pixel formats the display offers; the
// browser asks its WebGL2 context for antialiasing instead.

#include "engine/render/GlApi.h"

namespace engine {

class ShadowTarget {
 public:
  ShadowTarget() = default;
  ~ShadowTarget();
  ShadowTarget(const ShadowTarget&) = delete;
  ShadowTarget& operator=(const ShadowTarget&) = delete;

  // False (with an error line) when the driver cannot draw into it.
  bool Create(int size);
  bool Valid() const { return fbo_ != 0; }
  int Size() const { return size_; }
  GLuint Texture() const { return texture_; }
  // Binds it for drawing, viewport and all, and clears it to the far plane.
  void Begin() const;

 private:
  void Release();
  GLuint fbo_ = 0, texture_ = 0;
  int size_ = 0;
};

class MsaaTarget {
 public:
  MsaaTarget() = default;
  ~MsaaTarget();
  MsaaTarget(const MsaaTarget&) = delete;
  MsaaTarget& operator=(const MsaaTarget&) = delete;

  // Makes the target `width` x `height` with up to `samples` samples (as
  // many as the driver offers); returns the samples in use, 0 when the driver
  // offers no multisampling or the target is not complete (drawing then goes
  // straight to the window).
  int Ensure(int width, int height, int samples);
  // Binds it for drawing.
  void Begin() const;
  // Resolves it into the window's framebuffer, which stays bound.
  void ResolveToWindow() const;

 private:
  void Release();
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0, wanted_ = 0, samples_ = 0;
  bool failed_ = false;
};

}  // namespace engine
