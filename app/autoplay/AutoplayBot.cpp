#include "app/autoplay/AutoplayBot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <queue>
#include <utility>

#include "character/JumpTrigger.h"
#include "character/OxygenAreaTrigger.h"
#include "character/PlayerCharacter.h"
#include "character/UIAnalogStick.h"
#include "core/AssetAccessor.h"
#include "core/GameSettings.h"
#include "core/Saturating.h"
#include "core/SaveDataManager.h"
#include "economy/BlockMonetizationTrigger.h"
#include "economy/DissolvableObject.h"
#include "economy/DissolveChunk.h"
#include "economy/GameStateHandInTrigger.h"
#include "economy/PrintableObjectTrigger.h"
#include "economy/UnlockableLand.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "flow/GameLostState.h"
#include "flow/GameState.h"
#include "flow/GameStateWinTrigger.h"
#include "flow/GameWonState.h"
#include "level/LevelGenerator.h"
#include "level/LevelSegment.h"
#include "ui/UIManager.h"

namespace vorn {
namespace {

using engine::Vec2;
using engine::Vec3;

// Close enough to a route point to count it as passed.
constexpr float kReachDistance = 1.0f;
// The final exit is the island's edge: stop short of it.
constexpr float kEdgeMargin = 1.5f;
// Oxygen kept in hand beyond an errand, in percent, and the factor on the
// distance along the route for cut corners, detours and speeding up.
constexpr float kOxygenMargin = 12.0f;
constexpr float kRouteFactor = 1.2f;
// Seconds spent next to a source while it comes apart.
constexpr float kGatherSeconds = 2.0f;
// Refilled enough to go on.
constexpr float kOxygenFull = 98.0f;
// What a plot errand leaves unused of a full tank, in percent.
constexpr float kTankSpare = 10.0f;
constexpr const char* kNoGoal = "the end of the island (the level holds no goal)";
// This close to a hand-in point, what it takes is handed in before more is
// gathered.
constexpr float kPayFirstDistance = 3.0f;
// Seconds a plot just paid may take to build its land, for the oxygen plan.
constexpr float kBuildSeconds = 4.0f;
// Frames of still vertical speed that make a landing.
constexpr int kLandingFrames = 4;
// What the character steps onto without noticing, and how far its side keeps
// from an obstacle; corners of a detour sit a little further out.
constexpr float kStepHeight = 0.3f;
constexpr float kObstacleMargin = 0.25f;
constexpr float kCornerMargin = 0.3f;
// Seconds without getting nearer a source before another is tried.
constexpr float kBlockedSeconds = 5.0f;
// How far a source's pieces reach from its centre.
constexpr float kSourceSize = 0.5f;
// A volume takes blocks from a character passing close by its side, not only
// from one inside it: kept further off than a solid thing.
constexpr float kVolumeMargin = 0.4f;
// How far ahead along a way found on the grid the bot heads.
constexpr float kLookAhead = 1.5f;
// Further than this from the way kept, a new one is found.
constexpr float kOffTheWay = 0.75f;

float Flat(const Vec3& a, const Vec3& b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// The point of segment ab nearest to p, on the horizontal plane.
Vec3 NearestOnLeg(const Vec3& a, const Vec3& b, const Vec3& p) {
  const Vec2 ab(b.x - a.x, b.z - a.z);
  const float len2 = glm::dot(ab, ab);
  const float t =
      len2 > 0 ? std::clamp(glm::dot(Vec2(p.x - a.x, p.z - a.z), ab) / len2, 0.f, 1.f) : 0.f;
  return a + (b - a) * t;
}

bool ScreenInPlace(const UIManager* ui, UIManager::ScreenType type) {
  return ui && ui->CurrentScreenType() == type && !ui->isTransitioning;
}

template <class T>
bool StateOn(const engine::Runtime& rt) {
  const T* state = rt.FindObjectOfType<T>();
  return state && state->Enabled();
}

// Where a volume's collider sits, or its object's position.
Vec3 VolumeCenter(const engine::Component& c) {
  if (const auto* collider = c.GetComponent<engine::Collider>()) {
    return collider->WorldBounds().center;
  }
  return c.GetTransform().Position();
}

// Oxygen (percent) lost each second, and the seconds a hand-in takes at most.
float OxygenLossPerSecond() {
  const GameSettings* settings = AssetAccessor::Settings();
  return settings ? settings->oxygenLossPerSecond : 0.f;
}

float HandInSeconds() {
  const GameSettings* settings = AssetAccessor::Settings();
  return settings ? settings->maxHandInTime : 2.f;
}

// Where the character pays: the relay volume of the point's trigger group
// (a plot's sits on a child object), else the point's own volume.
Vec3 PayVolumeCenter(const ResourceHandInPoint& point) {
  if (const engine::Canvas* group = point.triggerGroup.Get()) {
    if (const auto* relay = group->GetObject().GetComponentInChildren<engine::Collider>(true))
      return relay->WorldBounds().center;
  }
  return VolumeCenter(point);
}

int32_t PlotId(const UnlockableLand& plot) {
  return SaveDataManager::LandIdByPosition(plot.GetTransform().Position());
}

std::string PlotName(const UnlockableLand& plot) {
  return "plot " + std::to_string(PlotId(plot)) + " (" + plot.GetObject().Name() + ")";
}

// The point still takes blocks of a type the character carries.
bool TakesFrom(const ResourceHandInPoint& point, const Character& character) {
  const ResourceCollection& price = point.resourceRequirements;
  const ResourceCollection& paid = point.resourcesPaid;
  return (price.Wood > paid.Wood && character.CurrentWoodAmount() > 0) ||
         (price.Rock > paid.Rock && character.CurrentRockAmount() > 0);
}

bool PricePaid(const ResourceHandInPoint& point) {
  return point.resourcesPaid.Satisfies(point.resourceRequirements);
}

// Metres along `line` to its point nearest `p`, and the flat distance from
// it there.
std::pair<float, float> OnTheLine(const std::vector<Vec3>& line, Vec3 p) {
  if (line.size() < 2) return {0.f, line.empty() ? 0.f : Flat(line.front(), p)};
  float along = 0;
  float best = std::numeric_limits<float>::max();
  float bestAlong = 0;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const Vec3 nearest = NearestOnLeg(line[i], line[i + 1], p);
    const float d = Flat(nearest, p);
    if (d < best) {
      best = d;
      bestAlong = along + Flat(line[i], nearest);
    }
    along += Flat(line[i], line[i + 1]);
  }
  return {bestAlong, best};
}

// Shown (its parent plot, if any, unlocked it), set up, and neither paid nor
// recorded as unlocked.
bool Locked(const UnlockableLand& plot, const SaveDataManager* save) {
  if (!plot.Enabled() || !plot.IsSetUp() || !plot.GetObject().ActiveInHierarchy()) return false;
  if (save && save->GetUnlockableLandState(plot)) return false;
  return !PricePaid(plot);
}

// A press at `point` lands on `control` (or on something drawn inside it).
bool LandsOn(const engine::UiModule& ui, Vec2 point, const engine::Object& control) {
  for (const engine::Object* o = ui.Raycast(point); o; o = o->Parent()) {
    if (o == &control) return true;
  }
  return false;
}

Vec2 Centre(const engine::ScreenRect& r) {
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

const engine::Object* ScreenButton(const UIManager& ui, UIManager::ScreenType type) {
  const UIManager::ScreenDatum* screen = ui.GetScreenDatumForType(type);
  if (!screen || !screen->screenRect) return nullptr;
  const auto* button = screen->screenRect->GetObject().GetComponentInChildren<engine::UiButton>();
  return button ? &button->GetObject() : nullptr;
}

// A rectangle on the ground: `core` is where the character's centre cannot
// be (or must not be), `outer` the same with room to pass.
struct Block {
  Vec2 min;
  Vec2 max;
  bool Contains(Vec2 p) const { return p.x > min.x && p.x < max.x && p.y > min.y && p.y < max.y; }
  Block Grown(float by) const { return {min - Vec2(by), max + Vec2(by)}; }
};

struct Obstacle {
  Block core;
  Block outer;
  bool volume = false;  // a trigger volume rather than a solid thing
};

// Where the segment ab first meets the block, as a fraction of ab; 2 if it
// does not.
float Entry(const Block& block, Vec2 a, Vec2 b) {
  float enter = 0, leave = 1;
  for (int axis = 0; axis < 2; ++axis) {
    const float d = b[axis] - a[axis];
    if (std::abs(d) < 1e-6f) {
      if (a[axis] <= block.min[axis] || a[axis] >= block.max[axis]) return 2;
      continue;
    }
    float t0 = (block.min[axis] - a[axis]) / d;
    float t1 = (block.max[axis] - a[axis]) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter >= leave) return 2;
  }
  return enter;
}

Block Footprint(const engine::Bounds& b) {
  return {{b.Min().x, b.Min().z}, {b.Max().x, b.Max().z}};
}

// Metres along `line` to where it first crosses the footprint of `bounds`;
// the largest float when it does not.
float WhereLineEnters(const std::vector<Vec3>& line, const engine::Bounds& bounds) {
  const Block footprint = Footprint(bounds);
  float along = 0;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const Vec2 a(line[i].x, line[i].z);
    const Vec2 b(line[i + 1].x, line[i + 1].z);
    const float leg = glm::length(b - a);
    const float entry = Entry(footprint, a, b);
    if (entry <= 1) return along + entry * leg;
    along += leg;
  }
  return std::numeric_limits<float>::max();
}

bool Within(const engine::Object& o, const engine::Object& root) {
  for (const engine::Object* p = &o; p; p = p->Parent()) {
    if (p == &root) return true;
  }
  return false;
}

}  // namespace

bool AutoplayBot::TakeLevelStart() {
  const bool started = levelStarted_;
  levelStarted_ = false;
  return started;
}

AutoplayBot::Outcome AutoplayBot::Frame(const engine::Runtime& rt, engine::Input& input) {
  if (LevelChanged(rt)) StartLevel(*rt.FindObjectOfType<LevelGenerator>());
  if (!level_) return Outcome::Playing;  // the preload scene
  if (StateOn<GameLostState>(rt)) {
    Lift(input);
    const GameLostState* lost = rt.FindObjectOfType<GameLostState>();
    cause_ = lost->deathNotification ? lost->deathNotification->text : "death";
    return Outcome::Lost;
  }
  if (StateOn<GameWonState>(rt)) {
    Lift(input);
    const UIManager* ui = rt.FindObjectOfType<UIManager>();
    if (!ScreenInPlace(ui, UIManager::ScreenType::GameWon)) return Outcome::Playing;
    if (nextLevelRequested_ && PressNextLevel(rt, input)) nextLevelRequested_ = false;
    return Outcome::Won;
  }
  if (menu_ != Menu::Playing) {
    MenuFrame(rt, input);
    return Outcome::Playing;
  }
  if (!StateOn<GameState>(rt)) return Outcome::Playing;
  return PlayFrame(rt, input);
}

bool AutoplayBot::LevelChanged(const engine::Runtime& rt) {
  const LevelGenerator* generator = rt.FindObjectOfType<LevelGenerator>();
  if (!generator) return false;
  return !level_ || !level_->alive;
}

void AutoplayBot::StartLevel(const LevelGenerator& generator) {
  level_ = generator.Life();
  menu_ = Menu::WaitForMenu;
  route_.clear();
  line_.clear();
  way_.clear();
  unlockedPlots_.clear();
  payingPlot_.reset();
  buildingPlot_.reset();
  blockedSources_.clear();
  cause_.clear();
  held_ = onStick_ = airborne_ = false;
  groundedFrames_ = 0;
  watchedTarget_.clear();
  lastSeen_.reset();
  idleSeconds_ = 0;
}

// The first touch counts once the main menu is in place; the finger stays
// down until the game screen has come, as a player's would.
void AutoplayBot::MenuFrame(const engine::Runtime& rt, engine::Input& input) {
  const UIManager* ui = rt.FindObjectOfType<UIManager>();
  const Vec2 centre(input.ScreenWidth() * 0.5f, input.ScreenHeight() * 0.5f);
  if (menu_ == Menu::WaitForMenu) {
    cause_ = "waiting for the main menu";
    if (!ScreenInPlace(ui, UIManager::ScreenType::MainMenu)) return;
    input.SetPointer(true, centre);
    held_ = true;
    at_ = centre;
    menu_ = Menu::Touching;
    levelStarted_ = true;
    return;
  }
  cause_ = "waiting for the game screen";
  if (!ScreenInPlace(ui, UIManager::ScreenType::Game)) return;
  Lift(input);
  menu_ = Menu::Playing;
}

bool AutoplayBot::PressNextLevel(const engine::Runtime& rt, engine::Input& input) {
  const UIManager* ui = rt.FindObjectOfType<UIManager>();
  const engine::Object* button = ui ? ScreenButton(*ui, UIManager::ScreenType::GameWon) : nullptr;
  return button && Click(rt, input, *button);
}

AutoplayBot::Outcome AutoplayBot::PlayFrame(const engine::Runtime& rt, engine::Input& input) {
  const PlayerCharacter* player = rt.FindObjectOfType<PlayerCharacter>();
  const LevelGenerator* generator = rt.FindObjectOfType<LevelGenerator>();
  if (!player || !generator) {
    cause_ = "no player character in the scene";
    return Outcome::Stalled;
  }
  if (route_.empty()) BuildRoute(*generator);
  const Waypoint target = NextTarget(rt, *player);
  cause_ = target.name;
  TrackProgress(rt, *player, target);
  WatchIdle(rt, *player);
  const double now = rt.GetTime().time;
  if (target.source && now - lastProgress_ > kBlockedSeconds) {
    // Held back on the way to a source by something the way does not see
    // (a body too heavy to push): try another for a while.
    blockedSources_.push_back({*target.source, now + kStallSeconds});
    watchedTarget_.clear();
    return Outcome::Playing;
  }
  if (now - lastProgress_ > kStallSeconds) {
    Lift(input);
    cause_ = "no progress for 30 s toward " + target.name;
    return Outcome::Stalled;
  }

  // A jump pad throws the character only while the finger is up: a held
  // stick replaces the rise on the next grounded step.
  const engine::Rigidbody* body = player->CharacterRigidbody();
  const float rise = body ? body->Velocity().y : 0.f;
  if (held_ && onStick_ && (!player->IsOnGround() || rise > 1.0f)) airborne_ = true;
  if (airborne_) {
    Lift(input);
    groundedFrames_ = std::abs(rise) < 0.05f && player->IsOnGround() ? groundedFrames_ + 1 : 0;
    if (groundedFrames_ < kLandingFrames) return Outcome::Playing;
    airborne_ = false;
  }

  const Vec3 here = player->GetTransform().Position();
  if (Flat(here, target.position) < 0.3f) {
    Lift(input);
    // Nothing more to walk to: a level without a goal cannot be won.
    if (target.name != kNoGoal) return Outcome::Playing;
    cause_ = std::string("nothing left to walk to: ") + kNoGoal;
    return Outcome::Stalled;
  }
  // A full backpack takes nothing more on the way.
  const int avoid = player->FreeSpaceInBackpack() > 0 ? target.avoid : 0;
  Steer(rt, input, *player, NextStep(rt, *player, target.position, avoid));
  return Outcome::Playing;
}

// --- the plan -----------------------------------------------------------------

void AutoplayBot::BuildRoute(const LevelGenerator& generator) {
  auto add = [this](const Vec3& p) {
    if (route_.empty() || Flat(route_.back(), p) > 0.1f) route_.push_back(p);
  };
  for (const auto& ref : generator.LevelSegments()) {
    const LevelSegment* segment = ref.Get();
    if (!segment || !segment->Entrance() || !segment->Exit()) continue;
    const Vec3 in = segment->Entrance()->Position();
    const Vec3 out = segment->Exit()->Position();
    for (const Vec3& p : {in, out}) {
      if (line_.empty() || Flat(line_.back(), p) > 0.1f) line_.push_back(p);
    }
    // A turning segment bends where the entrance's heading meets the exit.
    Vec3 ahead = segment->Entrance()->Forward();
    ahead.y = 0;
    add(in);
    if (glm::length(ahead) > 0) {
      ahead = glm::normalize(ahead);
      const Vec3 bend = in + ahead * glm::dot(out - in, ahead);
      if (glm::dot(out - in, ahead) > 0.5f && Flat(bend, out) > 0.5f) add(bend);
    }
    add(out);
  }
  if (route_.size() >= 2) {
    // Stop short of the island's far edge.
    Vec3& last = route_.back();
    const Vec3 before = route_[route_.size() - 2];
    const float len = Flat(last, before);
    if (len > kEdgeMargin) last = before + (last - before) * ((len - kEdgeMargin) / len);
  }
}

size_t AutoplayBot::NearestLeg(Vec3 p) const {
  size_t best = 0;
  float bestDistance = std::numeric_limits<float>::max();
  for (size_t i = 0; i + 1 < route_.size(); ++i) {
    const float d = Flat(NearestOnLeg(route_[i], route_[i + 1], p), p);
    if (d < bestDistance - 1e-4f) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

float AutoplayBot::RouteDistance(Vec3 a, Vec3 b) const {
  if (route_.size() < 2) return Flat(a, b);
  size_t from = NearestLeg(a);
  size_t to = NearestLeg(b);
  if (from == to) return Flat(a, b);
  if (from > to) {
    std::swap(from, to);
    std::swap(a, b);
  }
  float length = Flat(a, route_[from + 1]) + Flat(route_[to], b);
  for (size_t i = from + 1; i < to; ++i)
    length += Flat(route_[i], route_[i + 1]);
  return length;
}

// Along the route's legs from where the character is to the leg nearest the
// target, then straight to the target: straight lines across a bend could
// cross water.
Vec3 AutoplayBot::RouteStep(Vec3 from, Vec3 target) const {
  if (route_.size() < 2) return target;
  const size_t here = NearestLeg(from);
  const size_t there = NearestLeg(target);
  if (here == there) return target;
  const Vec3 next = here < there ? route_[here + 1] : route_[here];
  if (Flat(from, next) > kReachDistance * 0.5f) return next;
  // At the joint: head along the next leg already.
  const size_t leg = here < there ? here + 1 : here - 1;
  return here < there ? route_[leg + 1] : route_[leg];
}

float AutoplayBot::OxygenFor(const PlayerCharacter& player, float metres) const {
  const GameSettings* settings = AssetAccessor::Settings();
  if (!settings || player.MaxSidewaysSpeed() <= 0) return 0;
  return metres * kRouteFactor / player.MaxSidewaysSpeed() * settings->oxygenLossPerSecond;
}

namespace {

// What the character walks on and what it keeps out of, read from the
// colliders: solid things higher than a step above its feet and lower than
// its head (a ledge seen from below, a rock, a trunk), and the volumes of
// printers, monetizers and hand-in points that would take its blocks on the
// way. Moving bodies are left to push aside.
struct Terrain {
  std::vector<Block> ground;
  std::vector<Obstacle> obstacles;
  // Where sources of blocks the errand does not want would fill the
  // backpack: passable, but dear.
  std::vector<Block> unwanted;

  bool OnGround(Vec2 p) const {
    return std::any_of(ground.begin(), ground.end(), [p](const Block& g) { return g.Contains(p); });
  }
  bool Blocked(Vec2 p) const {
    return std::any_of(obstacles.begin(), obstacles.end(),
                       [p](const Obstacle& o) { return o.outer.Contains(p); });
  }
};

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
  for (const DissolvableObject* d : rt.FindObjectsOfType<DissolvableObject>()) {
    const int type = d->resourceType == DissolvableObject::ResourceTypeEnum::Wood
                         ? AutoplayBot::kAvoidWood
                         : AutoplayBot::kAvoidRock;
    if ((avoid & type) == 0 || d->IsGrowing() || d->NumberOfChunksLeft() == 0) continue;
    if (!d->GetObject().ActiveInHierarchy()) continue;
    const Vec2 at(d->GetTransform().Position().x, d->GetTransform().Position().z);
    terrain.unwanted.push_back(Block{at, at}.Grown(settings->pickupRadius + kSourceSize));
  }
}

Terrain ReadTerrain(const engine::Runtime& rt, const PlayerCharacter& player, int avoid) {
  Terrain terrain;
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
  for (const engine::Collider* c : rt.FindObjectsOfType<engine::Collider>()) {
    if (!c->IsActiveAndEnabled() || Within(c->GetObject(), player.GetObject())) continue;
    const engine::Bounds b = c->WorldBounds();
    const Block footprint = Footprint(b);
    if (c->isTrigger) {
      if (KeptOutOf(*c)) {
        const float keep = radius + kVolumeMargin;
        terrain.obstacles.push_back(
            {footprint.Grown(keep), footprint.Grown(keep + kObstacleMargin), true});
      }
      continue;
    }
    const engine::Rigidbody* body = c->AttachedRigidbody();
    if (body && !body->isKinematic) continue;
    if (b.Max().y < feet + kStepHeight) {
      if (b.Max().y > feet - kStepHeight) terrain.ground.push_back(footprint);
      continue;
    }
    if (b.Min().y > head) continue;
    terrain.obstacles.push_back(
        {footprint.Grown(radius), footprint.Grown(radius + kObstacleMargin)});
  }
  return terrain;
}

bool Overlap(const Block& a, const Block& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

Obstacle Union(const Obstacle& a, const Obstacle& b) {
  return {{glm::min(a.core.min, b.core.min), glm::max(a.core.max, b.core.max)},
          {glm::min(a.outer.min, b.outer.min), glm::max(a.outer.max, b.outer.max)},
          true};
}

// Volumes too close together to pass between become one, so the way goes
// round the group instead of swinging from one to the other; a group around
// the character or its target stays apart.
std::vector<Obstacle> Grouped(const std::vector<Obstacle>& obstacles, Vec2 from, Vec2 target) {
  std::vector<Obstacle> groups = obstacles;
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < groups.size() && !merged; ++i) {
      for (size_t j = i + 1; j < groups.size() && !merged; ++j) {
        if (!groups[i].volume || !groups[j].volume || !Overlap(groups[i].outer, groups[j].outer))
          continue;
        const Obstacle both = Union(groups[i], groups[j]);
        if (both.outer.Contains(from) || both.outer.Contains(target)) continue;
        groups[i] = both;
        groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
    }
  }
  return groups;
}

// The way from corner `i` of the box round `o` on to `to`: straight when
// that does not cut through it, else on round the nearer side. Scoring a
// corner by the straight line alone favours the near corner of a long
// obstacle, and once there the far one, back and forth.
float AroundFrom(const Obstacle& o, const std::array<Vec2, 4>& corners, size_t i, Vec2 to) {
  const auto clear = [&](Vec2 a) { return Entry(o.core, a, to) > 1; };
  if (clear(corners[i])) return glm::length(to - corners[i]);
  float shortest = std::numeric_limits<float>::max();
  for (const size_t step : {size_t{1}, size_t{3}}) {
    float length = 0;
    Vec2 at = corners[i];
    for (size_t k = 1; k < corners.size(); ++k) {
      const Vec2 next = corners[(i + step * k) % corners.size()];
      length += glm::length(next - at);
      at = next;
      if (clear(at)) break;
    }
    shortest = std::min(shortest, length + glm::length(to - at));
  }
  return shortest;
}

// Straight toward `to` unless an obstacle is in the way; then to the corner
// of the first one that has ground under it, is free, and shortens the way.
Vec2 AroundFirst(const Terrain& terrain, Vec2 from, Vec2 to, Vec2 target) {
  const Obstacle* first = nullptr;
  float firstEntry = 2;
  const std::vector<Obstacle> groups = Grouped(terrain.obstacles, from, target);
  for (const Obstacle& o : groups) {
    // Headed into it on purpose: nothing to go round.
    if (o.outer.Contains(target)) continue;
    // Against it already: only a way into it is blocked.
    const float entry = o.outer.Contains(from) ? (Entry(o.core, from, to) <= 1 ? 0.f : 2.f)
                                               : Entry(o.outer, from, to);
    if (entry <= 1 && entry < firstEntry) {
      firstEntry = entry;
      first = &o;
    }
  }
  if (!first) return to;
  const Block box = first->outer.Grown(kCornerMargin);
  // Round the box: neighbours differ by one index.
  const std::array<Vec2, 4> corners{box.min, Vec2(box.max.x, box.min.y), box.max,
                                    Vec2(box.min.x, box.max.y)};
  Vec2 best = to;
  float bestLength = std::numeric_limits<float>::max();
  for (size_t i = 0; i < corners.size(); ++i) {
    const Vec2 corner = corners[i];
    const bool free = std::none_of(groups.begin(), groups.end(), [corner](const Obstacle& o) {
      return o.outer.Contains(corner);
    });
    // The corner reached already leads nowhere new.
    const bool reached = glm::length(corner - from) < kCornerMargin + 0.1f;
    if (reached || !free || !terrain.OnGround(corner) || Entry(first->core, from, corner) <= 1)
      continue;
    const float length = glm::length(corner - from) + AroundFrom(*first, corners, i, to);
    if (length < bestLength) {
      bestLength = length;
      best = corner;
    }
  }
  return best;
}

Vec2 OnPlane(const Vec3& p) {
  return {p.x, p.z};
}

// A way over the ground on a grid fixed to the world, for when the straight
// line is blocked: going round one obstacle at a time walks into the next
// one of a patch of them, and a gap between two is missed.
class GroundGrid {
 public:
  static constexpr float kCell = 0.25f;
  // Room around the two ends to find a way round, and the largest grid.
  static constexpr float kRoom = 6.0f;
  static constexpr int kMaxCells = 240;
  static constexpr float kUnwantedCost = 3;

  GroundGrid(const Terrain& terrain, const std::vector<const Obstacle*>& obstacles, Vec2 from,
             Vec2 to) {
    origin_ = glm::floor((glm::min(from, to) - Vec2(kRoom)) / kCell);
    const Vec2 far = glm::ceil((glm::max(from, to) + Vec2(kRoom)) / kCell);
    width_ = std::min(static_cast<int>(far.x - origin_.x), kMaxCells);
    depth_ = std::min(static_cast<int>(far.y - origin_.y), kMaxCells);
    cost_.assign(static_cast<size_t>(width_) * static_cast<size_t>(depth_), kBlocked);
    for (const Block& g : terrain.ground)
      Paint(g, [](float& c) { c = 1; });
    for (const Block& u : terrain.unwanted)
      Paint(u, [](float& c) { c = c == kBlocked ? c : kUnwantedCost; });
    // Close to an obstacle is allowed but dear, so the way keeps its distance.
    for (const Obstacle* o : obstacles)
      Paint(o->outer, [](float& c) { c = c == kBlocked ? c : 4; });
    for (const Obstacle* o : obstacles)
      Paint(o->core, [](float& c) { c = kBlocked; });
  }

  // The way from `from` to `to` as cell centres, `from` first; empty when
  // there is none inside the grid.
  std::vector<Vec2> Way(Vec2 from, Vec2 to) const {
    const int start = Index(from);
    const int goal = Index(to);
    if (start < 0 || goal < 0 || cost_[static_cast<size_t>(goal)] == kBlocked) return {};
    std::vector<float> best(cost_.size(), std::numeric_limits<float>::max());
    std::vector<int> previous(cost_.size(), -1);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    best[static_cast<size_t>(start)] = 0;
    open.push({Estimate(start, goal), start});
    while (!open.empty()) {
      const auto [estimate, at] = open.top();
      open.pop();
      if (at == goal) break;
      const int x = at % width_, z = at / width_;
      for (int dz = -1; dz <= 1; ++dz) {
        for (int dx = -1; dx <= 1; ++dx) {
          if ((dx == 0 && dz == 0) || !Open(x + dx, z + dz)) continue;
          // No corner cut between two blocked cells.
          if (dx != 0 && dz != 0 && (!Open(x + dx, z) || !Open(x, z + dz))) continue;
          const int next = (z + dz) * width_ + x + dx;
          const float length = dx != 0 && dz != 0 ? 1.4142f : 1.0f;
          const float cost =
              best[static_cast<size_t>(at)] + length * kCell * cost_[static_cast<size_t>(next)];
          if (cost >= best[static_cast<size_t>(next)]) continue;
          best[static_cast<size_t>(next)] = cost;
          previous[static_cast<size_t>(next)] = at;
          open.push({cost + Estimate(next, goal), next});
        }
      }
    }
    if (previous[static_cast<size_t>(goal)] < 0 && goal != start) return {};
    std::vector<Vec2> way;
    for (int at = goal; at >= 0; at = previous[static_cast<size_t>(at)])
      way.push_back(Centre(at));
    way.back() = from;
    std::reverse(way.begin(), way.end());
    way.back() = to;
    return way;
  }

 private:
  static constexpr float kBlocked = std::numeric_limits<float>::infinity();

  template <class F>
  void Paint(const Block& b, F paint) {
    const int x0 = std::max(static_cast<int>(std::ceil(b.min.x / kCell - 0.5f - origin_.x)), 0);
    const int z0 = std::max(static_cast<int>(std::ceil(b.min.y / kCell - 0.5f - origin_.y)), 0);
    const int x1 =
        std::min(static_cast<int>(std::floor(b.max.x / kCell - 0.5f - origin_.x)), width_ - 1);
    const int z1 =
        std::min(static_cast<int>(std::floor(b.max.y / kCell - 0.5f - origin_.y)), depth_ - 1);
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x)
        paint(cost_[Cell(x, z)]);
    }
  }
  int Index(Vec2 p) const {
    const int x = static_cast<int>(std::floor(p.x / kCell - origin_.x));
    const int z = static_cast<int>(std::floor(p.y / kCell - origin_.y));
    if (x < 0 || z < 0 || x >= width_ || z >= depth_) return -1;
    return z * width_ + x;
  }
  bool Open(int x, int z) const {
    return x >= 0 && z >= 0 && x < width_ && z < depth_ && cost_[Cell(x, z)] != kBlocked;
  }
  size_t Cell(int x, int z) const {
    return static_cast<size_t>(z) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  }
  Vec2 Centre(int at) const {
    const int x = at % width_;
    const int z = at / width_;
    return (origin_ + Vec2(static_cast<float>(x), static_cast<float>(z)) + Vec2(0.5f)) * kCell;
  }
  float Estimate(int a, int b) const { return glm::length(Centre(a) - Centre(b)); }

  Vec2 origin_{0};  // in cells
  int width_ = 0;
  int depth_ = 0;
  std::vector<float> cost_;
};

// How far inside the block `p` is, to its nearest side.
float Depth(const Block& b, Vec2 p) {
  return std::min(std::min(p.x - b.min.x, b.max.x - p.x), std::min(p.y - b.min.y, b.max.y - p.y));
}

// The point a little ahead along `way` from its point nearest to `from`.
Vec2 AheadOn(const std::vector<Vec2>& way, size_t nearest) {
  float walked = 0;
  for (size_t i = nearest + 1; i < way.size(); ++i) {
    walked += glm::length(way[i] - way[i - 1]);
    if (walked >= kLookAhead) return way[i];
  }
  return way.back();
}

// Where to head on the grid's way to `to`, a little ahead along it; nothing
// when the grid finds no way (then the way round the first obstacle is
// tried). Obstacles holding the target or `to` are headed into on purpose.
// A way found is kept while the character follows it: two ways of nearly
// the same length would otherwise swap with every small move between them.
std::optional<Vec2> GridStep(const Terrain& terrain, Vec2 from, Vec2 to, Vec2 target,
                             std::vector<Vec2>& kept) {
  if (glm::length(to - from) < 1e-3f) return to;
  std::vector<const Obstacle*> counted;
  bool straight = true;
  for (const Obstacle& o : terrain.obstacles) {
    if (o.outer.Contains(target) || o.outer.Contains(to)) continue;
    counted.push_back(&o);
    if (o.core.Contains(from)) {
      // Pressed against it: the way out is free, the way further in is not.
      const Vec2 ahead = from + glm::normalize(to - from) * 0.05f;
      if (Depth(o.core, ahead) > Depth(o.core, from)) straight = false;
      continue;
    }
    const Block& hit = o.outer.Contains(from) ? o.core : o.outer;
    if (Entry(hit, from, to) <= 1) straight = false;
  }
  for (const Block& u : terrain.unwanted) {
    if (!u.Contains(target) && !u.Contains(to) && Entry(u, from, to) <= 1) straight = false;
  }
  if (straight) {
    kept.clear();
    return to;
  }
  if (!kept.empty() && glm::length(kept.back() - to) < 0.1f) {
    size_t nearest = 0;
    for (size_t i = 1; i < kept.size(); ++i) {
      if (glm::length(kept[i] - from) < glm::length(kept[nearest] - from)) nearest = i;
    }
    // A source grown back (or a body come to rest) on the rest of the way
    // makes it a way into a wall: find another.
    const bool clear = std::none_of(
        kept.begin() + static_cast<std::ptrdiff_t>(nearest), kept.end(), [&counted](Vec2 p) {
          return std::any_of(counted.begin(), counted.end(),
                             [p](const Obstacle* o) { return o->core.Contains(p); });
        });
    if (clear && glm::length(kept[nearest] - from) < kOffTheWay) return AheadOn(kept, nearest);
  }
  kept = GroundGrid(terrain, counted, from, to).Way(from, to);
  if (kept.size() < 2) {
    kept.clear();
    return std::nullopt;
  }
  return AheadOn(kept, 0);
}

}  // namespace

Vec3 AutoplayBot::NextStep(const engine::Runtime& rt, const PlayerCharacter& player, Vec3 target,
                           int avoid) {
  const Vec3 here = player.GetTransform().Position();
  const Terrain terrain = ReadTerrain(rt, player, avoid);
  Vec3 step = RouteStep(here, target);
  // A route point inside an obstacle (an exit at the foot of a ledge) is
  // passed by heading for the one after it.
  if (Flat(step, target) > 0.1f && terrain.Blocked(OnPlane(step))) step = RouteStep(step, target);
  const Vec2 from = OnPlane(here);
  const Vec2 next = GridStep(terrain, from, OnPlane(step), OnPlane(target), way_)
                        .value_or(AroundFirst(terrain, from, OnPlane(step), OnPlane(target)));
  return {next.x, here.y, next.y};
}

AutoplayBot::Waypoint AutoplayBot::NextTarget(const engine::Runtime& rt,
                                              const PlayerCharacter& player) {
  const Vec3 here = player.GetTransform().Position();

  // The oxygen area nearest along the way; once in it, stay until refilled.
  const OxygenAreaTrigger* area = nullptr;
  float areaDistance = std::numeric_limits<float>::max();
  for (const OxygenAreaTrigger* a : rt.FindObjectsOfType<OxygenAreaTrigger>()) {
    const float d = RouteDistance(here, VolumeCenter(*a));
    if (d < areaDistance) {
      areaDistance = d;
      area = a;
    }
  }
  const bool refilled = player.CurrentOxygen() >= kOxygenFull;
  if (area && player.IsInOxygenArea() && !refilled && watchedTarget_ == "oxygen") {
    return {here, "oxygen"};
  }

  Waypoint plan;
  const engine::Object* safety = area ? &area->GetObject() : nullptr;
  if (std::optional<Waypoint> errand = PlotErrand(rt, player, safety)) {
    plan = std::move(*errand);
  } else if (const auto* goal = rt.FindObjectOfType<GameStateHandInTrigger>()) {
    plan = HandInTarget(rt, player, *goal, "the goal", safety, true);
  } else if (const auto* win = rt.FindObjectOfType<GameStateWinTrigger>()) {
    const Vec3 at = VolumeCenter(*win);
    plan = {at, "the goal", OxygenFor(player, RouteDistance(here, at)) + kOxygenMargin};
  } else if (route_.empty()) {
    return {here, "a level without segments"};
  } else {
    return {route_.back(), kNoGoal};
  }
  if (!area || player.CurrentOxygen() >= plan.oxygen) return plan;
  // With the tank too low to get back, pressing on is the only chance: the
  // goal's price may still be paid in the seconds left.
  if (!player.IsInOxygenArea() && player.CurrentOxygen() < OxygenFor(player, areaDistance))
    return plan;
  if (!player.IsInOxygenArea()) return {VolumeCenter(*area), "oxygen"};
  if (!refilled) return {here, "oxygen"};
  // A full tank does not reach it: wait for something nearer to grow back.
  return {here, "waiting at the oxygen: " + plan.name + " is out of reach"};
}

// What a hand-in point still needs beyond what is carried comes from the
// nearest source with pieces left that the tank reaches and returns from;
// with all of it in the backpack, the bot stands in the point's volume until
// the price is paid.
AutoplayBot::Waypoint AutoplayBot::HandInTarget(const engine::Runtime& rt,
                                                const PlayerCharacter& player,
                                                const ResourceHandInPoint& point,
                                                const std::string& name,
                                                const engine::Object* oxygen, bool wins) const {
  const GameSettings* settings = AssetAccessor::Settings();
  const float loss = OxygenLossPerSecond();
  const ResourceCollection& price = point.resourceRequirements;
  const ResourceCollection& paid = point.resourcesPaid;
  const int wood = price.Wood - paid.Wood - player.CurrentWoodAmount();
  const int rock = price.Rock - paid.Rock - player.CurrentRockAmount();
  const Vec3 here = player.GetTransform().Position();
  const Vec3 pay = PayVolumeCenter(point);
  const Vec3 safety = oxygen ? oxygen->GetTransform().Position() : pay;
  // A plot leaves the character where it was, with its land still to build.
  const float after =
      wins ? 0.f : OxygenFor(player, RouteDistance(pay, safety)) + kBuildSeconds * loss;
  const float payOxygen =
      OxygenFor(player, RouteDistance(here, pay)) + HandInSeconds() * loss + after + kOxygenMargin;
  // At the point with something it still takes: hand that in first, as it
  // frees room in the backpack and the tank may not allow another visit.
  const bool takes = TakesFrom(point, player);
  const bool atPoint = Flat(here, pay) < kPayFirstDistance;
  if ((wood <= 0 && rock <= 0) || player.FreeSpaceInBackpack() <= 0 || (takes && atPoint)) {
    return {pay, "paying at " + name, payOxygen};
  }

  const float gate = GateAlongLine(rt);
  // A backpack without room for what is still needed, holding blocks the
  // point does not take: sell blocks until there is room.
  const int excess = std::max(player.CurrentWoodAmount() - (price.Wood - paid.Wood), 0) +
                     std::max(player.CurrentRockAmount() - (price.Rock - paid.Rock), 0);
  if (excess > 0 && player.FreeSpaceInBackpack() < std::max(wood, 0) + std::max(rock, 0)) {
    const BlockMonetizationTrigger* seller = nullptr;
    float sellerDistance = std::numeric_limits<float>::max();
    for (const BlockMonetizationTrigger* m : rt.FindObjectsOfType<BlockMonetizationTrigger>()) {
      if (!m->IsActiveAndEnabled() || OnTheLine(line_, VolumeCenter(*m)).first > gate) continue;
      const float d = RouteDistance(here, VolumeCenter(*m));
      if (d < sellerDistance) {
        sellerDistance = d;
        seller = m;
      }
    }
    if (seller) {
      const Vec3 at = VolumeCenter(*seller);
      return {at, "selling blocks " + name + " does not take",
              OxygenFor(player, sellerDistance + RouteDistance(at, safety)) +
                  kGatherSeconds * loss + kOxygenMargin};
    }
  }

  // Close enough to pull a source apart, not so close as to push into it.
  const float reach = settings ? settings->pickupRadius * 0.6f : 1.0f;
  Waypoint best{pay, "paying at " + name + " (no source of what it still needs)", payOxygen};
  Waypoint nearest = best;
  float bestDistance = std::numeric_limits<float>::max();
  float nearestDistance = bestDistance;
  for (const DissolvableObject* d : rt.FindObjectsOfType<DissolvableObject>()) {
    const bool wanted =
        d->resourceType == DissolvableObject::ResourceTypeEnum::Wood ? wood > 0 : rock > 0;
    if (!wanted || d->IsGrowing() || d->NumberOfChunksLeft() == 0) continue;
    const Vec3 at = d->GetTransform().Position();
    if (OnTheLine(line_, at).first > gate || Blocked(at, rt.GetTime().time)) continue;
    const float distance = Flat(at, here);
    const Vec3 stand = distance <= reach ? here : at + (here - at) * (reach / distance);
    const float walk = RouteDistance(here, stand);
    const Waypoint errand{stand, std::string(wood > 0 ? "wood" : "rock") + " for " + name,
                          OxygenFor(player, walk + RouteDistance(stand, safety)) +
                              kGatherSeconds * loss + kOxygenMargin,
                          (wood > 0 ? 0 : kAvoidWood) | (rock > 0 ? 0 : kAvoidRock), at};
    if (walk < nearestDistance) {
      nearestDistance = walk;
      nearest = errand;
    }
    if (errand.oxygen <= player.CurrentOxygen() && walk < bestDistance) {
      bestDistance = walk;
      best = errand;
    }
  }
  return bestDistance < std::numeric_limits<float>::max() ? best : nearest;
}

std::vector<const UnlockableLand*> AutoplayBot::PlotsOnTheWay(const engine::Runtime& rt,
                                                              const std::vector<Vec3>& line) {
  const SaveDataManager* save = rt.FindObjectOfType<SaveDataManager>();
  std::vector<std::pair<float, const UnlockableLand*>> found;
  for (const UnlockableLand* plot : rt.FindObjectsOfType<UnlockableLand>()) {
    if (!Locked(*plot, save)) continue;
    const auto [along, off] = OnTheLine(line, PayVolumeCenter(*plot));
    if (off <= kPlotReach) found.emplace_back(along, plot);
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const UnlockableLand*> plots;
  plots.reserve(found.size());
  for (const auto& [along, plot] : found)
    plots.push_back(plot);
  return plots;
}

// A plot's land lying across the line is a gap in the ground until it is
// paid: the way does not go on past where the land begins.
float AutoplayBot::GateAlongLine(const engine::Runtime& rt) const {
  float gate = std::numeric_limits<float>::max();
  for (const UnlockableLand* plot : PlotsOnTheWay(rt, line_)) {
    const engine::Object* land = plot->landObject.Get();
    const auto* collider = land ? land->GetComponentInChildren<engine::Collider>(true) : nullptr;
    if (!collider) continue;
    gate = std::min(gate, WhereLineEnters(line_, collider->WorldBounds()));
  }
  return gate;
}

bool AutoplayBot::Blocked(Vec3 source, double now) const {
  return std::any_of(blockedSources_.begin(), blockedSources_.end(), [&](const BlockedSource& b) {
    return b.until > now && Flat(b.position, source) < 0.1f;
  });
}

bool AutoplayBot::InTankReach(const PlayerCharacter& player, const UnlockableLand& plot,
                              const engine::Object* oxygen) const {
  if (!oxygen) return true;
  const float there =
      OxygenFor(player, RouteDistance(oxygen->GetTransform().Position(), PayVolumeCenter(plot)));
  // With room to spare: an errand that only just fits is given up as soon
  // as the tank drops below it on the way out, and tried again once full.
  const float atPlot = (HandInSeconds() + kBuildSeconds) * OxygenLossPerSecond();
  return 2 * there + atPlot + kOxygenMargin + kTankSpare <= kOxygenFull;
}

// The plots on the way, in route order, each before the goal: gather for
// and pay the first still locked, then wait by it while its land builds,
// since the way on may run over that land. Left out: a plot asking for more
// money than the character has (only blocks are gathered), and one too far
// from the oxygen to come back from.
std::optional<AutoplayBot::Waypoint> AutoplayBot::PlotErrand(const engine::Runtime& rt,
                                                             const PlayerCharacter& player,
                                                             const engine::Object* oxygen) {
  const SaveDataManager* save = rt.FindObjectOfType<SaveDataManager>();
  const auto byId = [&rt](int32_t id) -> const UnlockableLand* {
    for (const UnlockableLand* plot : rt.FindObjectsOfType<UnlockableLand>()) {
      if (PlotId(*plot) == id) return plot;
    }
    return nullptr;
  };
  if (payingPlot_) {
    const UnlockableLand* plot = byId(*payingPlot_);
    if (!plot || !Locked(*plot, save)) {
      if (plot && PricePaid(*plot)) {
        unlockedPlots_.push_back(*payingPlot_);
        buildingPlot_ = payingPlot_;
      }
      payingPlot_.reset();
    }
  }
  if (buildingPlot_) {
    const UnlockableLand* plot = byId(*buildingPlot_);
    // Both kinds switch themselves off once the land is in place.
    if (plot && plot->Enabled() && plot->landObject) {
      const Vec3 here = player.GetTransform().Position();
      const Vec3 safety = oxygen ? oxygen->GetTransform().Position() : here;
      return Waypoint{here, "waiting by " + PlotName(*plot) + " while its land builds",
                      OxygenFor(player, RouteDistance(here, safety)) +
                          kBuildSeconds * OxygenLossPerSecond() + kOxygenMargin};
    }
    buildingPlot_.reset();
  }
  for (const UnlockableLand* plot : PlotsOnTheWay(rt, line_)) {
    const int money = SaturatingSub(plot->resourceRequirements.Money, plot->resourcesPaid.Money);
    if (money > player.Money() || !InTankReach(player, *plot, oxygen)) continue;
    payingPlot_ = PlotId(*plot);
    return HandInTarget(rt, player, *plot, PlotName(*plot), oxygen, false);
  }
  return std::nullopt;
}

// What the player holds, summed without wrapping near the int limit.
static int Carried(const PlayerCharacter& player) {
  return SaturatingAdd(SaturatingAdd(player.CurrentWoodAmount(), player.CurrentRockAmount()),
                       player.Money());
}

void AutoplayBot::TrackProgress(const engine::Runtime& rt, const PlayerCharacter& player,
                                const Waypoint& target) {
  const double now = rt.GetTime().time;
  const float distance = Flat(player.GetTransform().Position(), target.position);
  if (target.name != watchedTarget_) {
    watchedTarget_ = target.name;
    carried_ = Carried(player);
    bestDistance_ = distance;
    lastProgress_ = now;
    return;
  }
  // Standing still where it should be (refilling, paying, gathering) is
  // progress too; the payment and gathering plans say so by their targets.
  const int carried = Carried(player);
  if (distance < bestDistance_ - 0.25f || carried != carried_) {
    carried_ = carried;
    bestDistance_ = std::min(bestDistance_, distance);
    lastProgress_ = now;
  }
}

namespace {

// Moving is taken as getting nearer: the bot only walks toward what it
// needs, and round an obstacle the straight distance grows for a while.
constexpr float kStillMetres = 0.005f;

// Pulling a source apart: the character's search holds one, or a piece of
// one is still on its way to the backpack.
bool Gathering(const engine::Runtime& rt, const PlayerCharacter& player) {
  if (player.isCollectingResources) return true;
  const auto pieces = rt.FindObjectsOfType<DissolveChunk>();
  return std::any_of(pieces.begin(), pieces.end(),
                     [&player](const DissolveChunk* c) { return c->TargetCharacter() == &player; });
}

}  // namespace

void AutoplayBot::WatchIdle(const engine::Runtime& rt, const PlayerCharacter& player) {
  const engine::Time& time = rt.GetTime();
  // Frames between physics steps move nothing: the span is judged at the
  // next step.
  if (lastSeen_ && time.fixedTime == lastSeen_->fixedTime) return;
  const Seen seen{player.GetTransform().Position(),
                  player.CurrentWoodAmount() + player.CurrentRockAmount() + player.Money(),
                  player.CurrentOxygen(), time.time, time.fixedTime};
  const std::optional<Seen> last = std::exchange(lastSeen_, seen);
  if (!last) return;
  if (Flat(seen.at, last->at) >= kStillMetres || seen.carried != last->carried ||
      seen.oxygen > last->oxygen || Gathering(rt, player))
    return;
  const auto* goal = rt.FindObjectOfType<GameStateHandInTrigger>();
  if (goal && TakesFrom(*goal, player)) return;
  const std::vector<const UnlockableLand*> plots = PlotsOnTheWay(rt, line_);
  if (std::any_of(plots.begin(), plots.end(),
                  [&player](const UnlockableLand* p) { return TakesFrom(*p, player); }))
    return;
  idleSeconds_ += seen.time - last->time;
}

// --- the finger ---------------------------------------------------------------

void AutoplayBot::Steer(const engine::Runtime& rt, engine::Input& input,
                        const PlayerCharacter& player, Vec3 toward) {
  const UIAnalogStick* stick = rt.FindObjectOfType<UIAnalogStick>();
  const engine::UiModule* uiModule = rt.GetModule<engine::UiModule>();
  const auto* area = stick ? stick->GetComponent<engine::UiRect>() : nullptr;
  if (!stick || !uiModule || !area || !area->IsLaidOut()) {
    Lift(input);
    return;
  }
  if (held_ && onStick_ && !stick->pointerDown) {
    // The press did not reach the stick: lift and press again.
    Lift(input);
    return;
  }
  if (!held_) {
    const Vec2 centre = Centre(area->Rect());
    if (!LandsOn(*uiModule, centre, stick->GetObject())) return;
    input.SetPointer(true, centre);
    held_ = onStick_ = true;
    pressedAt_ = at_ = centre;
    return;
  }

  const Vec3 here = player.GetTransform().Position();
  Vec2 want(toward.x - here.x, toward.z - here.z);
  const float distance = glm::length(want);
  if (distance < 1e-4f) return;
  want /= distance;
  const float reach = std::clamp(distance / 1.5f, 0.35f, 1.0f);
  Vec2 drag = want * reach;
  const GameSettings* settings = AssetAccessor::Settings();
  if (settings && settings->cameraType == GameSettings::CameraType::ThirdPerson) {
    // Turn toward the target (positive drag turns clockwise seen from above)
    // and walk only while roughly facing it.
    Vec3 f = player.GetTransform().Forward();
    const float angle = std::atan2(f.z * want.x - f.x * want.y, f.x * want.x + f.z * want.y);
    const float turn = std::clamp(angle / glm::radians(20.0f), -1.0f, 1.0f);
    const float walk = std::abs(angle) < glm::radians(25.0f) ? std::cos(angle) * reach : 0.0f;
    drag = Vec2(turn, walk);
    if (glm::length(drag) > 1) drag = glm::normalize(drag);
  }
  at_ = pressedAt_ + drag * stick->radius;
  input.SetPointer(true, at_);
}

void AutoplayBot::Lift(engine::Input& input) {
  if (!held_) return;
  input.SetPointer(false, at_);
  held_ = onStick_ = false;
}

// A press and release inside the control, once the press is known to land
// on it; the finger must be up first.
bool AutoplayBot::Click(const engine::Runtime& rt, engine::Input& input,
                        const engine::Object& control) {
  if (held_) {
    Lift(input);
    return false;
  }
  const engine::UiModule* uiModule = rt.GetModule<engine::UiModule>();
  const auto* rect = control.GetComponent<engine::UiRect>();
  if (!uiModule || !rect || !rect->IsLaidOut()) return false;
  const Vec2 centre = Centre(rect->Rect());
  if (!LandsOn(*uiModule, centre, control)) return false;
  input.Tap(centre);
  at_ = centre;
  return true;
}

}  // namespace vorn
