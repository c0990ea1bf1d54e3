#include "app/autoplay/Terrain.h"

#include <algorithm>

#include "character/JumpTrigger.h"
#include "character/PlayerCharacter.h"
#include "core/AssetAccessor.h"
#include "core/GameSettings.h"
#include "economy/BlockMonetizationTrigger.h"
#include "economy/DissolvableObject.h"
#include "economy/PrintableObjectTrigger.h"
#include "economy/ResourceHandInPoint.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Runtime.h"

namespace vorn::autoplay {
namespace {

using engine::Vec2;

// What the character steps onto without noticing, and how far its side keeps
// from an obstacle.
constexpr float kStepHeight = 0.3f;
constexpr float kObstacleMargin = 0.25f;
// How far a source's pieces reach from its centre.
constexpr float kSourceSize = 0.5f;
// A volume takes blocks from a character passing close by its side, not only
// from one inside it: kept further off than a solid thing.
constexpr float kVolumeMargin = 0.4f;

bool Within(const engine::Object& o, const engine::Object& root) {
  for (const engine::Object* p = &o; p; p = p->Parent()) {
    if (p == &root) return true;
  }
  return false;
}

// Volumes that would take blocks on the way (printers', monetizers', and
// hand-in points' such as a coin exchange or a plot not headed for), and
// jump pads, whose throw aimed at a ledge can carry a character crossing them
// askew into the sea. The one headed for is let in where the way is found.
bool KeptOutOf(const engine::Collider& c) {
  const engine::Object& o = c.GetObject();
  return o.GetComponent<PrintableObjectTrigger>() || o.GetComponent<BlockMonetizationTrigger>() ||
         o.GetComponent<JumpTrigger>() || o.GetComponentInParent<ResourceHandInPoint>();
}

// Sources of the types in `avoid` within pickup reach of the way.
void ReadUnwantedSources(const engine::Runtime& rt, int avoid, Terrain& terrain) {
  const GameSettings* settings = AssetAccessor::Settings();
  if (avoid == 0 || !settings) return;
  rt.ForEachOfType<DissolvableObject>([&](const DissolvableObject& d) {
    const int type =
        d.resourceType == DissolvableObject::ResourceTypeEnum::Wood ? kAvoidWood : kAvoidRock;
    if ((avoid & type) == 0 || d.IsGrowing() || d.NumberOfChunksLeft() == 0) return;
    if (!d.GetObject().ActiveInHierarchy()) return;
    const Vec2 at(d.GetTransform().Position().x, d.GetTransform().Position().z);
    terrain.unwanted.push_back(Block{at, at}.Grown(settings->pickupRadius + kSourceSize));
  });
}

}  // namespace

bool Terrain::OnGround(Vec2 p) const {
  return std::any_of(ground.begin(), ground.end(), [p](const Block& g) { return g.Contains(p); });
}

bool Terrain::Blocked(Vec2 p) const {
  return std::any_of(obstacles.begin(), obstacles.end(),
                     [p](const Obstacle& o) { return o.outer.Contains(p); });
}

TerrainReader::Seen& TerrainReader::Look(size_t index, const engine::Collider& c,
                                         const PlayerCharacter& player) {
  if (index >= seen_.size()) seen_.resize(index + 1);
  Seen& seen = seen_[index];
  const engine::Transform& t = c.GetTransform();
  const bool same = seen.life.get() == c.Life().get();
  // A move also covers a new parent, which may make it the character's or
  // a hand-in point's.
  if (same && !t.TakeMove(seen.moveSeen)) return seen;
  if (!same) {
    seen.life = c.Life();
    seen.moveSeen = 0;
    t.NoteSeen(seen.moveSeen);
  }
  seen.own = Within(c.GetObject(), player.GetObject());
  seen.staticBounds = false;
  seen.movedAt = c.GetRuntime().GetTime().fixedTime;
  return seen;
}

const Terrain& TerrainReader::Read(const engine::Runtime& rt, const PlayerCharacter& player,
                                   int avoid) {
  Terrain& terrain = terrain_;
  terrain.ground.clear();
  terrain.obstacles.clear();
  terrain.unwanted.clear();
  ReadUnwantedSources(rt, avoid, terrain);
  const engine::CapsuleCollider* capsule = player.capsuleCollider.Get();
  if (!capsule) return terrain;
  const engine::Bounds self = capsule->WorldBounds();
  const float feet = self.Min().y;
  const float head = self.Max().y;
  // From the capsule, not its bounds: those are the box of a turned capsule
  // and widen as the character turns, so every turn would move the obstacles
  // and could swing the way round them back and forth.
  const engine::Vec3 scale = glm::abs(capsule->GetTransform().LossyScale());
  const float radius = capsule->radius * std::max(scale.x, scale.z);
  size_t index = 0;
  rt.ForEachOfType<engine::Collider>([&](const engine::Collider& c) {
    Seen& seen = Look(index++, c, player);
    if (!c.IsActiveAndEnabled() || seen.own) return;
    // The bounds come from the shape the physics last built, at the pose
    // of now: a shape without a body is kept once a step has rebuilt it
    // for where it stands. A body's shape changes as the body does.
    const engine::Rigidbody* body = c.AttachedRigidbody();
    if (!seen.staticBounds || body) {
      seen.bounds = c.WorldBounds();
      seen.staticBounds = !body && rt.GetTime().fixedTime > seen.movedAt;
    }
    const engine::Bounds& b = seen.bounds;
    const Block footprint = Block::Footprint(b);
    if (c.isTrigger) {
      // Asked every time: a component can come or go without a move.
      if (KeptOutOf(c)) {
        const float keep = radius + kVolumeMargin;
        terrain.obstacles.push_back(
            {footprint.Grown(keep), footprint.Grown(keep + kObstacleMargin), true});
      }
      return;
    }
    if (body && !body->isKinematic) return;
    if (b.Max().y < feet + kStepHeight) {
      if (b.Max().y > feet - kStepHeight) terrain.ground.push_back(footprint);
      return;
    }
    if (b.Min().y > head) return;
    terrain.obstacles.push_back(
        {footprint.Grown(radius), footprint.Grown(radius + kObstacleMargin)});
  });
  return terrain;
}

}  // namespace vorn::autoplay
