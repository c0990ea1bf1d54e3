#pragma once
// Which of the sun's shadow casters stand still, so their part of the shadow
// map can be kept from frame to frame and only what moves is drawn again.
//
// Each frame the renderer hands every caster in (`Sort`), in any order, and
// draws the ones that come back still into a kept map, and the moving ones
// over a copy of it. A caster counts as still once it has kept its pose, mesh
// and print cut for kStillFrames frames in a row; the kept map is due for
// drawing again (`KeptMapDue`) when the set of still casters that reach the
// map changes (one starts to move, comes to rest, goes away) or the map
// itself was fitted anew. Under the follow camera most of the island stands
// still, so most frames draw a handful of casters instead of all of them.

#include <cstdint>
#include <unordered_map>

#include "engine/math/Math.h"

namespace engine {

class ShadowCasterCache {
 public:
  static constexpr int kStillFrames = 10;

  struct Caster {
    const void* id = nullptr;  // the renderer
    Mat4 model{1};
    const void* mesh = nullptr;
    uint64_t meshVersion = 0;
    float cut = 0;         // the print height of a printable mesh, else anything fixed
    bool reaches = false;  // it reaches the fitted map in the pose given
  };

  // Starts a frame; `refitted` says the map covers another region than in the
  // last frame (everything kept must be drawn again).
  void BeginFrame(bool refitted);
  // True when the caster belongs in the kept map, false when it is drawn
  // every frame.
  bool Sort(const Caster& caster);
  // After every caster of the frame was sorted.
  bool KeptMapDue();
  // Forgets every caster (shadows off, a map that could not be drawn).
  void Clear();
  size_t Tracked() const { return entries_.size(); }

 private:
  struct Entry {
    Caster last;
    int stillFrames = 0;
    bool still = false;
    uint64_t seen = 0;
  };

  std::unordered_map<const void*, Entry> entries_;
  uint64_t frame_ = 0;
  bool due_ = true;
};

}  // namespace engine
