/*
 * Looks the registry up among a runtime's modules and adds it on a miss, so Current can create one
 * too.
 */
#include "core/InstanceRegistry.h"

#include "core/AssetAccessor.h"

namespace vorn {

InstanceRegistry& InstanceRegistry::Of(engine::Runtime& rt) {
  if (InstanceRegistry* r = rt.GetModule<InstanceRegistry>()) return *r;
  return rt.AddModule<InstanceRegistry>();
}

InstanceRegistry* InstanceRegistry::Current() {
  engine::Runtime* rt = engine::Runtime::Current();
  return rt ? &Of(*rt) : nullptr;
}

}  // namespace vorn
