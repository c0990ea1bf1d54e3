#include "core/SceneSingleton.h"

#include <gtest/gtest.h>

#include "core/Singleton.h"
#include "engine/log/Log.h"
#include "engine/testing/TestRuntime.h"

namespace vorn {
namespace {

using engine::Log;

// A scene-single component that, like the game states, disables itself on
// creation.
struct Gate : SceneSingleton<Gate> {
  ENGINE_COMPONENT(Gate)
  void Awake() override { SetEnabled(false); }
};

TEST(SceneSingletonTest, TwoInstancesLogTheCountAndTypeOnEveryLookupAndYieldNone) {
  engine::testing::TestRuntime t;
  t->CreateObject("A").AddComponent<Gate>();
  t->CreateObject("B").AddComponent<Gate>();
  Log::Clear();
  EXPECT_EQ(Gate::SceneInstance(), nullptr);
  EXPECT_EQ(Gate::SceneInstance(), nullptr);
  std::vector<std::string> errors = Log::Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "There is more than one object (2)of type Gate in a scene");
}

TEST(SceneSingletonTest, FindsTheOneInstanceEnabledOrNotAndForgetsItWhenAnyInstanceIsDestroyed) {
  engine::testing::TestRuntime t;
  EXPECT_EQ(Gate::SceneInstance(), nullptr);  // none: quiet
  EXPECT_TRUE(Log::Errors().empty());

  auto& first = t->CreateObject("A").AddComponent<Gate>();  // disables itself on creation
  EXPECT_EQ(Gate::SceneInstance(), &first);

  // A second one does not displace the cached first ...
  engine::Object& other = t->CreateObject("B");
  other.AddComponent<Gate>();
  EXPECT_EQ(Gate::SceneInstance(), &first);
  // ... but destroying any instance empties the cache, so the next lookup
  // searches again.
  engine::Object& third = t->CreateObject("C");
  third.AddComponent<Gate>();
  t->Destroy(other);
  t.Frame();
  Log::Clear();
  EXPECT_EQ(Gate::SceneInstance(), nullptr);
  EXPECT_TRUE(Log::Contains("(2)of type Gate"));

  t->Destroy(third);
  t.Frame();
  EXPECT_EQ(Gate::SceneInstance(), &first);
  t->Destroy(first.GetObject());
  t.Frame();
  EXPECT_EQ(Gate::SceneInstance(), nullptr);
}

TEST(SceneSingletonTest, InactiveObjectsAreNotFound) {
  engine::testing::TestRuntime t;
  engine::Object& o = t->CreateObject("A");
  o.AddComponent<Gate>();
  o.SetActive(false);
  EXPECT_EQ(Gate::SceneInstance(), nullptr);
}

// A lower folder's interface and the upper type that implements it.
struct Seat : SceneSingleton<Seat> {};
struct Rider : SceneSingleton<Rider, Seat> {
  ENGINE_COMPONENT(Rider)
};

TEST(SceneSingletonTest, AnInstanceFoundAsItsBaseTooIsForgottenByBothLookupsWhenDestroyed) {
  engine::testing::TestRuntime t;
  auto& rider = t->CreateObject("A").AddComponent<Rider>();
  EXPECT_EQ(Rider::SceneInstance(), &rider);
  EXPECT_EQ(Seat::SceneInstance(), &rider);
  t->Destroy(rider.GetObject());
  t.Frame();
  EXPECT_EQ(Seat::SceneInstance(), nullptr);
  EXPECT_EQ(Rider::SceneInstance(), nullptr);
}

struct Persistent : Singleton<Persistent> {
  ENGINE_COMPONENT(Persistent)
};

TEST(SingletonTest, FirstInstanceSurvivesLoadsDuplicatesAtSetUpLoseTheirComponentLaterOnesStay) {
  engine::testing::TestRuntime t;
  t->SetBuildList(
      {{"Empty", [](engine::Runtime&) { return std::vector<std::unique_ptr<engine::Object>>{}; }}});
  // Two objects that join in one batch: the set-up on the first creation
  // finds both and keeps the first.
  auto root = engine::Object::Create("Root");
  root->AddChild("A").AddComponent<Persistent>();
  engine::Object& bObj = root->AddChild("B");
  bObj.AddComponent<Persistent>();
  t->AddToScene(std::move(root));
  Persistent* first = Persistent::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetObject().Name(), "A");
  t.Frame();
  EXPECT_EQ(bObj.GetComponent<Persistent>(), nullptr);  // component removed, object kept

  t->LoadSceneNow(0);
  ASSERT_TRUE(Persistent::DoesInstanceExist());
  EXPECT_EQ(Persistent::Instance(), first);

  auto& later = t->CreateObject("Later").AddComponent<Persistent>();
  t.Frame();
  EXPECT_TRUE(later.IsAlive());
  EXPECT_EQ(Persistent::Instance(), first);
}

}  // namespace
}  // namespace vorn
