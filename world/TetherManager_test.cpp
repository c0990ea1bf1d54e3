#include "world/TetherManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/content/Reflection.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiTypes.h"
#include "testing/ShippedContent.h"
#include "world/TetherController.h"
#include "world/TetherTestScene.h"
#include "world/Tuggable.h"
#include "world/WorldTypes.h"

namespace vorn {
namespace {

using engine::Vec3;

class TetherManagerTest : public ::testing::Test, protected testing::TetherTestScene {
 protected:
  // Where each tether's line runs now: "socket" when drawn to the player's
  // socket, "-" when hidden.
  static std::string LineOf(const TetherController& tether) {
    const engine::LineRenderer& line = *tether.lineRenderer;
    if (line.PositionCount() == 0) return "-";
    EXPECT_EQ(line.PositionCount(), 2);
    return line.GetPosition(1) == tether.TetherSocket()->GetTransform().Position() ? "socket"
                                                                                   : "stale";
  }
};

TEST_F(TetherManagerTest, TheFirstTetherIsAttachedAtOnceWhereverThePlayerIs) {
  TetherController& far = AreaTether("Far", {0, 0, 0});
  EXPECT_EQ(far.TetherSocket(), socket);
  EXPECT_EQ(manager->currentTether.Get(), &far);
  t.Frame();
  // The line runs from the source (one unit above the post) to the socket.
  ASSERT_EQ(far.lineRenderer->PositionCount(), 2);
  EXPECT_EQ(far.lineRenderer->GetPosition(0), Vec3(0, 1, 0));
  EXPECT_EQ(far.lineRenderer->GetPosition(1), Vec3(100, 1, 0));
  // It follows the socket every frame.
  MovePlayer({50, 0, 0});
  t.Frame();
  EXPECT_EQ(far.lineRenderer->GetPosition(1), Vec3(50, 1, 0));
  // The line sits on the source and carries the authored look.
  EXPECT_EQ(&far.lineRenderer->GetObject(), far.tetherSource.Get());
  TetherController& second = AreaTether("Second", {20, 0, 0});
  EXPECT_EQ(second.TetherSocket(), nullptr);
  EXPECT_EQ(second.lineRenderer->PositionCount(), 0);
}

TEST_F(TetherManagerTest, EnteringBWhileOnAMovesTheLineLeavingAChangesNothingLeavingBDetaches) {
  // A covers x -3..3, B covers 1..7.
  TetherController& a = AreaTether("A", {0, 0, 0});
  TetherController& b = AreaTether("B", {4, 0, 0});
  struct Step {
    float playerX;
    const char* a;
    const char* b;
    TetherController* current;
  };
  const Step steps[] = {
      {-2, "socket", "-", &a},  // in A only
      {2, "-", "socket", &b},   // into B while still in A
      {6, "-", "socket", &b},   // out of A
      {20, "-", "-", &b},       // out of B: detached, still the current one
      {-2, "socket", "-", &a},  // back into A
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.playerX);
    MovePlayer({s.playerX, 0, 0});
    t.Frames(2);
    EXPECT_EQ(LineOf(a), s.a);
    EXPECT_EQ(LineOf(b), s.b);
    EXPECT_EQ(manager->currentTether.Get(), s.current);
  }
  EXPECT_THAT(manager->tetherControllers, ::testing::ElementsAre(&a, &b));
}

TEST_F(TetherManagerTest, ManualTethersAndTuggablesRaiseNoAreaEvents) {
  std::vector<std::string> raised;
  events->onTetherAreaEnter.innerEvent.AddListener(
      [&](TetherController* c) { raised.push_back("enter " + c->GetObject().Name()); });
  events->onTetherAreaExit.innerEvent.AddListener(
      [&](TetherController* c) { raised.push_back("exit " + c->GetObject().Name()); });
  TetherController& area = AreaTether("Area", {0, 0, 30});
  TetherController& manual = AreaTether("Manual", {0, 0, 0}, true);
  engine::Object& crate = t->CreateObject("Crate");
  crate.SetActive(false);
  crate.GetTransform().SetPosition({10, 0, 0});
  auto& body = crate.AddComponent<engine::Rigidbody>();
  auto& volume = crate.AddComponent<engine::BoxCollider>();
  volume.size = Vec3(6);
  volume.isTrigger = true;
  auto& tuggable = crate.AddComponent<Tuggable>();
  tuggable.tetherSource = &crate;
  tuggable.rootBody = &body;
  crate.SetActive(true);
  t.Frame();
  for (float x : {0.0f, 10.0f, 40.0f}) {
    MovePlayer({x, 0, 0});
    t.Frames(2);
  }
  EXPECT_TRUE(raised.empty()) << ::testing::PrintToString(raised);
  EXPECT_EQ(manual.TetherSocket(), nullptr);
  EXPECT_EQ(tuggable.TetherSocket(), nullptr);
  // The area tether (first registered) is the control: its volume does raise.
  MovePlayer({0, 0, 30});
  t.Frames(2);
  EXPECT_THAT(raised, ::testing::ElementsAre("enter Area"));
  // The tuggable registered with its authored flag, before its first frame
  // made it manual; the plain manual tether was never listed.
  EXPECT_THAT(manager->tetherControllers, ::testing::ElementsAre(&area, &tuggable));
}

TEST_F(TetherManagerTest, WithoutASocketAttachingDrawsNothingUntilTheSocketIsFoundAgain) {
  socket->SetTag("Untagged");
  manager->FindPlayerSocket();
  TetherController& a = AreaTether("A", {0, 0, 0});
  t.Frame();
  EXPECT_EQ(a.TetherSocket(), nullptr);
  EXPECT_EQ(LineOf(a), "-");
  // Nothing attached, nothing moved onto the socket when it turns up.
  socket->SetTag("PlayerTetherSocket");
  manager->FindPlayerSocket();
  EXPECT_EQ(a.TetherSocket(), nullptr);
  MovePlayer({0, 0, 0});
  t.Frames(2);
  EXPECT_EQ(LineOf(a), "socket");
  // An attached tether moves onto a newly found socket.
  engine::Object& other = t->CreateObject("Other socket");
  socket->SetTag("Untagged");
  other.SetTag("PlayerTetherSocket");
  manager->FindPlayerSocket();
  EXPECT_EQ(a.TetherSocket(), &other);
}

TEST_F(TetherManagerTest, ADestroyedTetherReadsNoneAndTheNextAreaStillAttaches) {
  TetherController& a = AreaTether("A", {0, 0, 0});
  TetherController& b = AreaTether("B", {10, 0, 0});
  t->Destroy(a.GetObject());
  t.Frame();
  EXPECT_FALSE(manager->currentTether);
  // The destroyed tether announced itself, so the manager's list lost it.
  ASSERT_EQ(manager->tetherControllers.size(), 1U);
  EXPECT_EQ(manager->tetherControllers[0].Get(), &b);
  MovePlayer({10, 0, 0});
  t.Frames(2);
  EXPECT_EQ(b.TetherSocket(), socket);
  EXPECT_EQ(manager->currentTether.Get(), &b);
}

// Authored bindings name the tether by the path of its object; here a button
// attaches it and a second button detaches it.
class TetherBindingTest : public ::testing::Test, protected testing::TetherTestScene {
 protected:
  TetherBindingTest() : TetherTestScene(false) {}

  std::vector<std::unique_ptr<engine::Object>> Load(const std::string& argument) {
    auto button = [&](const char* name, const char* method) {
      return std::string(R"({"name": ")") + name +
             R"(", "components": [{"type": "UiButton", "fields": {"onClick": [
               {"target": "Tethers", "component": "TetherManager", "method": ")" +
             method + R"(", "argument": ")" + argument + R"("}]}}]})";
    };
    return loader.SceneFromText("scenes/t.json", R"({"objects": [
        {"name": "Tethers", "components": [{"type": "TetherManager"}]},
        {"name": "Crate", "components": [{"type": "TetherController",
          "fields": {"tetherSource": "Crate", "controlledManually": true}}]}, )" +
                                                     button("Attach", "ManualTetherAttach") + ", " +
                                                     button("Detach", "ManualTetherDetach") + "]}");
  }

  std::shared_ptr<engine::TypeRegistry> types = testing::ShippedTypes();
  engine::TypeRegistry& reg = *types;
  engine::Resources resources;
  engine::ContentLoader loader{reg, resources, "content"};
};

TEST_F(TetherBindingTest, AnAuthoredListenerAttachesAndDetachesTheTetherAtItsObjectPath) {
  engine::Log::Clear();
  auto roots = Load("Crate");
  ASSERT_EQ(roots.size(), 4u);
  EXPECT_EQ(loader.ErrorCount(), 0) << ::testing::PrintToString(engine::Log::Errors());
  manager = t->AddToScene(std::move(roots[0])).GetComponent<TetherManager>();
  AreaTether("Post", {0, 0, 0});  // first to register: the current tether
  auto* crate = t->AddToScene(std::move(roots[1])).GetComponent<TetherController>();
  auto* attach = t->AddToScene(std::move(roots[2])).GetComponent<engine::UiButton>();
  auto* detach = t->AddToScene(std::move(roots[3])).GetComponent<engine::UiButton>();
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->TetherSocket(), nullptr);
  attach->onClick.Invoke();
  EXPECT_EQ(crate->TetherSocket(), socket);
  EXPECT_EQ(manager->currentTether->GetObject().Name(), "Post");  // not touched
  t.Frames(2);
  EXPECT_EQ(crate->lineRenderer->PositionCount(), 2);
  detach->onClick.Invoke();
  EXPECT_EQ(crate->TetherSocket(), nullptr);
  EXPECT_EQ(crate->lineRenderer->PositionCount(), 0);
}

TEST_F(TetherBindingTest, APathWithoutATetherIsAnErrorLineAtLoad) {
  engine::Log::Clear();
  auto roots = Load("Tethers");
  EXPECT_TRUE(
      engine::Log::Contains("scenes/t.json: /objects/2/components/0/fields/onClick/0/"
                            "argument: object 'Tethers' has no TetherController"))
      << ::testing::PrintToString(engine::Log::Errors());
  EXPECT_EQ(loader.ErrorCount(), 2);  // one per button
}

}  // namespace
}  // namespace vorn
