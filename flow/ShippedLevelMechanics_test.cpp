// The mechanics each shipped level holds: every level of the first two cycles
// generated headless from content/, reading the component types on the active
// objects of its placed segments and of the templates they were copied from
// (helpers that remove themselves on creation are seen only there), and of
// what their spawners spawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "economy/DissolvableObject.h"
#include "economy/GameStateHandInTrigger.h"
#include "economy/UnlockableAssembledLand.h"
#include "economy/UnlockableLand.h"
#include "engine/log/Log.h"
#include "level/LevelSegment.h"
#include "level/LevelTestWorld.h"
#include "testing/ShippedContent.h"
#include "world/ObjectSpawner.h"
#include "world/ParticleEffectController.h"

namespace vorn {
namespace {

using Mechanics = std::set<std::string>;

// What a player meets, by the component types that make it.
std::string MechanicOf(const engine::Component& c) {
  std::string type(c.TypeName());
  if (const auto* d = dynamic_cast<const DissolvableObject*>(&c)) {
    if (type != "DissolvableObject") return type;  // the enemy
    return d->resourceType == DissolvableObject::ResourceTypeEnum::Rock ? "rock" : "tree";
  }
  if (const auto* a = dynamic_cast<const UnlockableAssembledLand*>(&c))
    return a->childUnlocks.empty() ? "assembled plot" : "assembled plot with child plots";
  if (type == "UnlockableLand") return "plain plot";
  if (type == "DeathTrigger") return "water";
  if (type == "GameStateHandInTrigger" || type == "GameStateWinTrigger") return "goal";
  if (const auto* s = dynamic_cast<const ObjectSpawner*>(&c)) {
    const engine::Object* spawned = s->objectToSpawn.Get();
    if (spawned && spawned->GetComponentInChildren<ParticleEffectController>(true))
      return "self-cleaning effect";
  }
  if (type == "ParticleEffectController") return "self-cleaning effect";
  return type;
}

void Collect(const engine::Object& o, Mechanics& out) {
  if (!o.ActiveSelf()) return;
  for (const auto& c : o.Components()) {
    out.insert(MechanicOf(*c));
    out.insert(std::string(c->TypeName()));
    // What a spawner brings into the level is part of it.
    if (const auto* s = dynamic_cast<const ObjectSpawner*>(c.get()))
      if (const engine::Object* spawned = s->objectToSpawn.Get()) Collect(*spawned, out);
  }
  for (const auto& child : o.Children())
    Collect(*child, out);
}

struct ShippedLevel {
  explicit ShippedLevel(int level) {
    engine::Log::Clear();
    testing::UseShippedLevels(w.t.rt(), *w.settings);
    w.Generate(level);
  }

  // The templates the level data names, by root name (the name each copy keeps).
  std::map<std::string, const engine::Object*> Templates() const {
    std::map<std::string, const engine::Object*> byName;
    const auto& data = w.generator->LevelGenerationData();
    if (!data || !data->levelData) return byName;
    for (const LevelData::Sequence& s : data->levelData->Sequences())
      for (const LevelData::SequenceElementData& e : s.LevelSegments())
        if (const engine::Object* t = e.LevelSegment().Get()) byName[t->Name()] = t;
    return byName;
  }

  Mechanics Held() const {
    Mechanics held;
    const auto templates = Templates();
    for (const auto& segment : w.generator->LevelSegments()) {
      Collect(segment->GetObject(), held);
      auto t = templates.find(segment->GetObject().Name());
      if (t != templates.end()) Collect(*t->second, held);
    }
    return held;
  }

  testing::LevelTestWorld w;
};

// Every mechanic a mixed level holds, beside the helpers below.
const Mechanics kEveryMechanic = {"tree",
                                  "rock",
                                  "DissolvableEnemy",
                                  "OxygenAreaTrigger",
                                  "water",
                                  "UpgradeAreaTrigger",
                                  "GunUpgradeAreaTrigger",
                                  "WorldUIScaler",
                                  "plain plot",
                                  "assembled plot with child plots",
                                  "BlockMonetizer",
                                  "Monetizer",
                                  "PrintableObject",
                                  "TetherController",
                                  "Tuggable",
                                  "JumpTrigger",
                                  "InteractableTrigger",
                                  "LightToggle",
                                  "TriggerEvents",
                                  "TriggerEventActivator",
                                  "self-cleaning effect",
                                  "GridGenerator",
                                  "goal"};

// The motion, spawning and scene helpers, each of them in every mixed level.
const Mechanics kHelpers = {"TransformTweener",
                            "Rotator",
                            "TransformLock",
                            "Translator",
                            "ObjectSpawner",
                            "RandomTransform",
                            "SelectRandomChild",
                            "RandomDestroy",
                            "RandomAnimatorController",
                            "ApplyImpulseWhenEnabled",
                            "DestroyAllChildColliders",
                            "DestroyIfNotOnAspectRatio",
                            "RuntimeColliderDisabler"};

// Level 1 teaches: wood, one plain plot and the goal, with air and water
// around; the price displays keep upright through TransformLock.
const Mechanics kFirstLevel = {"tree",  "plain plot",        "goal",
                               "water", "OxygenAreaTrigger", "TransformLock"};

Mechanics Missing(const Mechanics& wanted, const Mechanics& held) {
  Mechanics missing;
  std::set_difference(wanted.begin(), wanted.end(), held.begin(), held.end(),
                      std::inserter(missing, missing.end()));
  return missing;
}

std::string Join(const Mechanics& m) {
  std::string s;
  for (const std::string& name : m)
    s += (s.empty() ? "" : ", ") + name;
  return s;
}

TEST(ShippedLevelMechanicsTest, LevelsFollowTheCurveAndMixedLevelsHoldEveryMechanic) {
  const int cycle = ShippedLevel(1).w.settings->Levels().CycleLength();
  const int fixedCount = static_cast<int>(ShippedLevel(1).w.settings->Levels().fixedLevels.size());
  ASSERT_GE(fixedCount, 3);
  ASSERT_GE(cycle - fixedCount, 2);

  Mechanics known = kEveryMechanic;
  known.insert(kHelpers.begin(), kHelpers.end());

  std::map<int, Mechanics> byLevel;
  for (int level = 1; level <= 2 * cycle; ++level) {
    ShippedLevel shipped(level);
    ASSERT_TRUE(shipped.w.generator->GenerationComplete()) << "level " << level;
    byLevel[level] = shipped.Held();
  }

  for (const auto& [level, held] : byLevel) {
    const int index = (level - 1) % cycle;
    const std::string what = "level " + std::to_string(level);
    Mechanics mechanics;
    std::set_intersection(held.begin(), held.end(), known.begin(), known.end(),
                          std::inserter(mechanics, mechanics.end()));
    if (index == 0) {
      EXPECT_EQ(mechanics, kFirstLevel) << what << " holds " << Join(mechanics);
    }
    if (index == 1) {
      // Rock, selling and more air come in; the rest waits for level 3.
      for (const char* m : {"rock", "BlockMonetizer", "Monetizer"})
        EXPECT_TRUE(held.count(m)) << what << " lacks " << m;
      for (const char* m : {"PrintableObject", "assembled plot with child plots",
                            "TetherController", "DissolvableEnemy"})
        EXPECT_FALSE(held.count(m)) << what << " already holds " << m;
    }
    if (index < fixedCount - 1) continue;
    EXPECT_EQ(Missing(known, held), Mechanics{}) << what << " lacks " << Join(Missing(known, held));
  }
}

TEST(ShippedLevelMechanicsTest, OxygenAreasLieAlongTheWayFromLevelTwo) {
  // Air in more than the start segment, so a steady walk never runs dry.
  const int cycle = ShippedLevel(1).w.settings->Levels().CycleLength();
  for (int level = 2; level <= cycle; ++level) {
    ShippedLevel shipped(level);
    int segmentsWithAir = 0;
    for (const auto& segment : shipped.w.generator->LevelSegments()) {
      Mechanics held;
      Collect(segment->GetObject(), held);
      segmentsWithAir += held.count("OxygenAreaTrigger") ? 1 : 0;
    }
    EXPECT_GE(segmentsWithAir, 3) << "level " << level;
  }
}

// Levels 1 and 2 are won in one pass along the way: the sources before each
// plot hold what the plots so far ask, and those before the goal what every
// price asks, so nobody stands waiting for a source to grow back.
TEST(ShippedLevelMechanicsTest, TheFirstTwoLevelsHoldTheirPricesOnTheWay) {
  struct Stop {
    size_t segment;
    float along;  // metres past the segment's entrance
    ResourceCollection gives, asks;
    std::string name;
  };
  for (int level : {1, 2}) {
    ShippedLevel shipped(level);
    std::vector<Stop> stops;
    const auto& segments = shipped.w.generator->LevelSegments();
    for (size_t i = 0; i < segments.size(); ++i) {
      const LevelSegment* segment = segments[i].Get();
      ASSERT_TRUE(segment && segment->Entrance());
      const engine::Vec3 in = segment->Entrance()->Position();
      const engine::Vec3 ahead = segment->Entrance()->Forward();
      const auto stop = [&](const engine::Component& c) {
        return Stop{
            i, glm::dot(c.GetTransform().Position() - in, ahead), {}, {}, c.GetObject().Name()};
      };
      const engine::Object& root = segment->GetObject();
      for (const DissolvableObject* d : root.GetComponentsInChildren<DissolvableObject>()) {
        Stop s = stop(*d);
        (d->resourceType == DissolvableObject::ResourceTypeEnum::Rock ? s.gives.Rock
                                                                      : s.gives.Wood) =
            d->totalResources;
        stops.push_back(s);
      }
      for (const UnlockableLand* p : root.GetComponentsInChildren<UnlockableLand>()) {
        stops.push_back(stop(*p));
        stops.back().asks = p->resourceRequirements;
      }
      for (const auto* g : root.GetComponentsInChildren<GameStateHandInTrigger>()) {
        stops.push_back(stop(*g));
        stops.back().asks = g->resourceRequirements;
      }
    }
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) {
      return a.segment != b.segment ? a.segment < b.segment : a.along < b.along;
    });
    ResourceCollection gathered, asked;
    int prices = 0;
    for (const Stop& s : stops) {
      gathered.Wood += s.gives.Wood;
      gathered.Rock += s.gives.Rock;
      if (s.asks.Total() == 0) continue;
      ++prices;
      asked.Wood += s.asks.Wood;
      asked.Rock += s.asks.Rock;
      EXPECT_GE(gathered.Wood, asked.Wood) << "level " << level << ", wood by " << s.name;
      EXPECT_GE(gathered.Rock, asked.Rock) << "level " << level << ", rock by " << s.name;
    }
    EXPECT_EQ(prices, 2) << "level " << level << ": one plot and the goal";
  }
}

}  // namespace
}  // namespace vorn
