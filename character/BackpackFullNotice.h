#pragma once
// The backpack-full notice as the character drives it. The HUD sits above
// the character (it reads the character every frame), so the character calls
// its notice through this base, which ui/BackpackFullUI implements.

#include "engine/scene/Component.h"

namespace vorn {

class BackpackFullNotice : public engine::Component {
 public:
  // Called in every physics step while a full backpack stands at a resource.
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

}  // namespace vorn
