#pragma once
// Test support for hand-in points: the character's test world (real physics,
// the game's singletons) with the settings the points read, and a builder for
// a point as content authors one: a requirement canvas with three labels and
// a trigger group whose child carries the trigger relay and its volume.

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "character/CharacterTestWorld.h"
#include "economy/ResourceHandInPoint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "world/TriggerRelay.h"

namespace vorn::testing {

inline std::shared_ptr<GameSettings> HandInSettings() {
  auto s = CharacterSettings();
  s->maxHandInTime = 2.5f;
  s->blockMonetizeTime = 0.35f;
  s->chunkDissolveTime = 0.5f;
  s->woodValue = 2;
  s->rockValue = 3;
  return s;
}

// Where points stand: away from the character, which walks in by MoveTo.
constexpr float kPointX = 8;

struct HandInTestWorld : CharacterTestWorld {
  explicit HandInTestWorld(std::shared_ptr<GameSettings> s = HandInSettings())
      : CharacterTestWorld(std::move(s)) {}

  // A point of type P with `price`; `configure` sets further fields before
  // the point is created.
  template <class P>
  P& Point(const ResourceCollection& price, const std::function<void(P&)>& configure = {}) {
    auto root = engine::Object::Create("Point");
    root->GetTransform().SetPosition({kPointX, 0, 0});
    P& point = root->template AddComponent<P>();
    static_cast<ResourceCollection&>(point.resourceRequirements) = price;

    engine::Object& canvasObject = root->AddChild("Canvas");
    canvasObject.GetTransform().SetLocalPosition({0, 3, 0});
    point.requirementUis.canvas = &canvasObject.AddComponent<engine::Canvas>();
    point.requirementUis.moneyNeeded =
        &canvasObject.AddChild("Money").AddComponent<engine::UiLabel>();
    point.requirementUis.woodNeeded =
        &canvasObject.AddChild("Wood").AddComponent<engine::UiLabel>();
    point.requirementUis.rockNeeded =
        &canvasObject.AddChild("Rock").AddComponent<engine::UiLabel>();

    engine::Object& group = root->AddChild("TriggerGroup");
    point.triggerGroup = &group.AddComponent<engine::Canvas>();
    engine::Object& relayObject = group.AddChild("Relay");
    auto& box = relayObject.AddComponent<engine::BoxCollider>();
    box.size = {3, 3, 3};
    box.isTrigger = true;
    relayObject.AddComponent<TriggerRelay>();

    if (configure) configure(point);
    t->AddToScene(std::move(root));
    return point;
  }

  // The character walks into / out of the point's relay volume (one physics
  // step carries the contact).
  void Enter() {
    MoveTo(kPointX, 0);
    Steps(1);
  }
  void Leave() {
    MoveTo(0, 0);
    Steps(1);
  }
  void Carry(int money, int wood, int rock) {
    character->money = money;
    character->currentWoodAmount = wood;
    character->currentRockAmount = rock;
  }
  double Now() { return t->GetTime().unscaledTime; }
  // Frames of the test runtime (1/60 s each) for `seconds` of real time.
  void RunReal(float seconds) { t.Frames(static_cast<int>(std::lround(seconds * 60.0f))); }
};

using Types = std::vector<ResourceHandInPoint::ResourceType>;

template <class T>
void Record(EventWrapper<T>& event, std::vector<T>& into) {
  event.innerEvent.AddListener([&into](T v) { into.push_back(v); });
}

}  // namespace vorn::testing
