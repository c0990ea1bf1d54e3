#pragma once
// Where things are drawn. Bodies that interpolate are simulated at the step
// rate but drawn between their last two step poses, the physics world's step
// fraction of the way, so they move smoothly at any frame rate; everything
// below such a body (bones, what it carries) keeps its place relative to the
// drawn pose. Only drawing moves: transforms keep the simulated pose.
//
// A body is drawn at its transform when it does not interpolate, has not been
// stepped yet, or was moved after its last step (a teleport shows at once). A
// dynamic body that does not interpolate is drawn at its own simulated pose
// even below one that does; a kinematic one rides with its parent.

#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Runtime.h"

namespace engine {

// `t` of the way from `from` to `to`, turning along the shorter arc.
BodyPose InterpolatePose(const BodyPose& from, const BodyPose& to, float t);

class DrawPoses {
 public:
  // Reads the bodies of the runtime's physics world; leaves nothing to
  // correct when there is no world or nothing interpolating moves.
  void Gather(const Runtime& rt);

  // The world matrix `t` is drawn with.
  Mat4 WorldMatrix(const Transform& t) const;
  // The world position and rotation `t` is drawn at.
  BodyPose Pose(const Transform& t) const;
  // True when every transform is drawn where it is.
  bool AllAtTransforms() const { return !moved_; }

 private:
  const Mat4* CorrectionFor(const Transform& t) const;

  // By body transform, sorted: the rigid motion from its simulated pose to
  // its drawn one (identity for a body drawn at its own pose, which stops the
  // search). Kept between frames so gathering allocates nothing.
  std::vector<std::pair<const Transform*, Mat4>> corrections_;
  bool moved_ = false;
};

// The pose `t` is drawn at in this frame, for what follows the drawn picture
// (a camera tracking an interpolated body).
BodyPose DrawnPose(const Runtime& rt, const Transform& t);

}  // namespace engine
