/*
 * Builds the table of types that content may name, and finds the content folder. Each call makes a
 * new registry, passes it by reference through the engine's registration functions and then the
 * game's, and returns it with shared ownership.
 */
#include "app/ContentTypes.h"

#include <filesystem>

#include "character/CharacterTypes.h"
#include "core/CoreTypes.h"
#include "economy/EconomyTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/camera/CameraTypes.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Material.h"
#include "engine/ui/UiTypes.h"
#include "ui/UiGameTypes.h"
#include "world/WorldTypes.h"

namespace vorn {

std::shared_ptr<engine::TypeRegistry> BuildTypeRegistry() {
  auto registry = std::make_shared<engine::TypeRegistry>();
  engine::RegisterRenderTypes(*registry);
  engine::RegisterCameraTypes(*registry);
  engine::RegisterAnimTypes(*registry);
  engine::RegisterParticleTypes(*registry);
  engine::RegisterPhysicsTypes(*registry);
  engine::RegisterUiTypes(*registry);
  RegisterCoreTypes(*registry);
  RegisterEconomyTypes(*registry);
  RegisterWorldTypes(*registry);
  RegisterCharacterTypes(*registry);
  RegisterUiGameTypes(*registry);
  return registry;
}

std::string ContentRoot() {
#ifdef VORN_CONTENT_DIR
  // The path is fixed at build time but tested on each call, so a build moved to a machine without
  // that folder falls back to "content", relative to the working folder.
  if (std::filesystem::is_directory(VORN_CONTENT_DIR)) return VORN_CONTENT_DIR;
#endif
  return "content";
}

}  // namespace vorn
