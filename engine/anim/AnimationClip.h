#pragma once
// Keyframes of local position and rotation for child transforms, addressed by
// their path below the animator's object ("Hips/Spine"; "" is the object
// itself). Positions interpolate linearly, rotations spherically; outside the
// keys a channel holds its end values.

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Resources.h"

namespace engine {

struct PositionKey {
  float time = 0;
  Vec3 value{0};
};
struct RotationKey {
  float time = 0;
  Quat value{1, 0, 0, 0};
};

struct BoneCurve {
  std::string path;
  std::vector<PositionKey> position;  // empty: the clip leaves the position alone
  std::vector<RotationKey> rotation;
};

class AnimationClip : public Asset {
 public:
  std::string name;
  float length = 1;  // seconds
  bool loop = true;
  std::vector<BoneCurve> curves;

  std::string_view AssetTypeName() const override { return "AnimationClip"; }
  // Sorts keys and fixes a length that does not cover them.
  void OnValidate() override;

  // Clip time for `seconds` into the state (wrapped or held at the end).
  float ClipTime(float seconds) const;
  static Vec3 Sample(const std::vector<PositionKey>& keys, float t);
  static Quat Sample(const std::vector<RotationKey>& keys, float t);
};

}  // namespace engine
