#include "testing/ShippedContent.h"

#include "engine/content/BuildList.h"
#include "engine/testing/SourceTree.h"
#include "flow/GameTypes.h"

namespace vorn::testing {

const size_t kShippedBuildListScenes = kBuildListScenes;

std::shared_ptr<engine::TypeRegistry> ShippedTypes() {
  return BuildTypeRegistry();
}

void InstallShippedContent(engine::Runtime& rt) {
  engine::InstallContent(rt, ShippedTypes(), engine::testing::ContentRoot());
}

}  // namespace vorn::testing
