#pragma once
// A "PAY HERE" sign over the level's first plot while the character carries
// its price (what is still unpaid of it, in money, wood and rock), so a new
// player sees where the backpack's load goes. Once that plot is paid the
// sign is gone for the level.
//
// The first plot is the first land plot of the level, in scene order (the
// level's segments are laid out in play order), that is available when the
// level has been built; plots that only appear once another is paid are not
// among them. The marker's object is a world-space canvas that moves itself
// `offset` above the plot; `sign` is what it shows and hides.

#include "economy/UnlockableLand.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace vorn {

class PayHereMarker : public engine::Component {
  ENGINE_COMPONENT(PayHereMarker)

 public:
  void OnEnable() override;
  void LateUpdate() override;

  // True while the sign is up.
  bool Showing() const { return sign && sign->ActiveSelf(); }
  // The plot it marks, once the level has one (null before and without).
  UnlockableLand* Plot() const { return plot_.Get(); }

  // --- authored --------------------------------------------------------------
  engine::Ref<engine::Object> sign;
  engine::Vec3 offset{0, 4.6f, 0};

 private:
  void Show(bool show);
  bool Affordable(const UnlockableLand& plot) const;

  engine::Ref<UnlockableLand> plot_;
  bool done_ = false;
};

}  // namespace vorn
