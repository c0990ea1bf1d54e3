#pragma once
// The backpack-full sign above the character: Show keeps it up for the
// settings' show time after the last call, Hide takes it down at once. The
// character calls Show in every physics step while a full backpack stands
// next to a resource.
//
// The sign's parent is a pivot: under the third-person camera it turns with
// the character (identity local rotation); under the top-down camera it keeps
// one world facing, so the sign reads the same however the character turns.

#include "character/BackpackFullNotice.h"

namespace vorn {

class BackpackFullUI : public BackpackFullNotice {
  ENGINE_COMPONENT(BackpackFullUI)

 public:
  void Awake() override;
  void Update() override;

  void Show() override;
  void Hide() override;

  float showTimeLeft = 0;

 private:
  void OrientPivot();
};

}  // namespace vorn
