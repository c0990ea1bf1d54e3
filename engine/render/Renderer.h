#pragma once
// The forward renderer, as a runtime module. Add it after every module that
// fills the frame's draw list (UI, particles) and after the camera brain: its
// OnPresent draws, in order,
//   the scene from the main camera (opaque meshes, lines, then transparent
//   meshes and water, far to near), particle quads, world-space canvases,
//   then the screen UI over everything.
// Before the scene, what casts is drawn into the sun's shadow maps (fitted as
// engine/render/SunShadow.h says; what stands still is kept from frame to
// frame, engine/render/ShadowCasterCache.h); the desktop window's frame is
// drawn into a multisampled target and resolved into the window
// (engine/render/RenderTargets.h), the browser's context antialiases by
// itself.
// Meshes are placed where engine/render/DrawPoses.h says (bodies that
// interpolate, and what they carry, between their last two step poses).
// It needs a current OpenGL 3.3 core context (made by engine/app); headless
// runs never create it. The viewport follows the input's screen size.

#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RedrawWatch.h"
#include "engine/scene/Runtime.h"

namespace engine {

class Renderer : public RuntimeModule {
 public:
  struct Options {
    // Folder that sprite paths are relative to.
    std::string contentRoot = "content";
    // The sun's shadows, and the size of their map in texels.
    bool shadows = true;
    int shadowMapSize = 1024;
    // Samples per pixel of the desktop frame (at most what the driver
    // offers); 1 or less: drawn straight into the window.
    int msaaSamples = 4;
    // Off: while the game is paused, a frame that shows nothing new is not
    // drawn (see RedrawWatch); the window then keeps showing the last one.
    bool drawEveryPausedFrame = false;
  };
  explicit Renderer(Options options);
  Renderer() : Renderer(Options{}) {}
  ~Renderer() override;

  void OnPresent(Runtime& rt) override;

  // The camera drawn from: the enabled Camera on an active object tagged
  // "MainCamera", else the first enabled Camera in scene order, else null.
  static Camera* FindMainCamera(const Runtime& rt);

  // The frame just drawn (before it is shown), bottom row first.
  Image Capture() const;
  bool SaveScreenshot(const std::string& path) const;
  // Switched at run time (a benchmark compares the two).
  void SetShadows(bool on);
  void SetMsaaSamples(int samples);
  // What the last frame used: shadows drawn, samples per pixel (0: none).
  bool ShadowsDrawn() const;
  int MsaaSamples() const;

  // The last OnPresent drew a frame (one to show); false when it skipped an
  // unchanged paused frame or has no GPU.
  bool DrewLastFrame() const { return drew_; }

  // False when a shader failed to build (the error line says which).
  bool Ready() const;
  // Frees every GPU object while the context is still current; from then on
  // the renderer draws nothing. Call before the context goes away.
  void Shutdown();

 private:
  struct Gpu;
  std::unique_ptr<Gpu> gpu_;
  RedrawWatch redraw_;
  bool drew_ = false;
};

}  // namespace engine
