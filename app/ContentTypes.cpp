#include "app/ContentTypes.h"

#include <filesystem>

#include "engine/render/Material.h"

namespace vorn {

std::shared_ptr<engine::TypeRegistry> BuildTypeRegistry() {
  auto registry = std::make_shared<engine::TypeRegistry>();
  engine::RegisterRenderTypes(*registry);
  return registry;
}

std::string ContentRoot() {
#ifdef VORN_CONTENT_DIR
  if (std::filesystem::is_directory(VORN_CONTENT_DIR)) return VORN_CONTENT_DIR;
#endif
  return "content";
}

}  // namespace vorn
