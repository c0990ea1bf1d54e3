#pragma once
// Small scenes for the physics tests: a runtime stepping one physics step per
// frame, helpers to make boxes and spheres, and a component that records the
// contact callbacks it receives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Object.h"
#include "engine/testing/TestRuntime.h"

namespace engine::physics_test {

enum class Body { None, Dynamic, Kinematic };

// Writes "Receiver:Event Other" lines.
class ContactLog : public Component {
  ENGINE_COMPONENT(ContactLog)
 public:
  std::vector<std::string>* lines = nullptr;
  void OnTriggerEnter(Collider& o) override { Add("enter", o); }
  void OnTriggerStay(Collider& o) override { Add("stay", o); }
  void OnTriggerExit(Collider& o) override { Add("exit", o); }
  void OnCollisionEnter(Collision& c) override { Add("hit", *c.collider); }
  void OnCollisionExit(Collision& c) override {
    if (lines)
      lines->push_back(GetObject().Name() + ":unhit " +
                       (c.collider ? c.collider->GetObject().Name() : "?"));
  }

 private:
  void Add(const char* what, Collider& o) {
    if (lines) lines->push_back(GetObject().Name() + ":" + what + " " + o.GetObject().Name());
  }
};

class PhysicsScene : public ::testing::Test {
 protected:
  // 0.02 s frames: exactly one physics step per frame.
  testing::TestRuntime t{0.02f};
  PhysicsWorld& world = t->AddModule<PhysicsWorld>();
  std::vector<std::string> lines;

  Object& Make(const std::string& name, Vec3 pos, Body body, bool trigger = false,
               Vec3 size = Vec3(1)) {
    Object& o = t->CreateObject(name);
    o.GetTransform().SetPosition(pos);
    auto& box = o.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    if (body != Body::None) {
      auto& rb = o.AddComponent<Rigidbody>();
      rb.isKinematic = body == Body::Kinematic;
    }
    o.AddComponent<ContactLog>().lines = &lines;
    return o;
  }
  Object& Ground() { return Make("Ground", {0, -0.5f, 0}, Body::None, false, {20, 1, 20}); }
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

}  // namespace engine::physics_test
