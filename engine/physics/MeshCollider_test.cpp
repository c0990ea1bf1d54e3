// Triangle meshes: a static mesh stops falling bodies, also when it is added
// to a live object; broken mesh data is reported and collides with nothing.
#include "engine/physics/MeshCollider.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsTestScene.h"

namespace engine::physics_test {
namespace {

// A flat square of 2·n² triangles at y = 0, `half` wide each way.
void Grid(int n, float half, std::vector<Vec3>& v, std::vector<uint32_t>& idx) {
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x)
      v.push_back({-half + 2 * half * x / n, 0, -half + 2 * half * z / n});
  for (int z = 0; z < n; ++z) {
    for (int x = 0; x < n; ++x) {
      uint32_t i = static_cast<uint32_t>(z * (n + 1) + x);
      uint32_t row = static_cast<uint32_t>(n + 1);
      idx.insert(idx.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
    }
  }
}

TEST_F(PhysicsScene, MeshColliderAddedToALiveObjectStopsAFallingBox) {
  Object& island = t->CreateObject("Island");
  t.Frame();
  std::vector<Vec3> v;
  std::vector<uint32_t> idx;
  Grid(8, 10, v, idx);
  island.AddComponent<MeshCollider>(v, idx);
  Object& box = Make("Box", {1, 3, 1}, Body::Dynamic);
  t.Frames(150);
  EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.05f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Box:hit Island"}));
}

TEST_F(PhysicsScene, ConvexMeshOnADynamicBodyFallsAndRests) {
  Ground();
  Object& rock = t->CreateObject("Rock");
  rock.GetTransform().SetPosition({0, 3, 0});
  // A unit cube given as triangles; a moving body uses its hull.
  std::vector<Vec3> v;
  v.reserve(8);
  for (int i = 0; i < 8; ++i)
    v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
  std::vector<uint32_t> idx = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                               2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7};
  rock.AddComponent<MeshCollider>(v, idx);
  rock.AddComponent<Rigidbody>();
  t.Frames(150);
  EXPECT_NEAR(rock.GetTransform().Position().y, 0.5f, 0.06f);
}

TEST_F(PhysicsScene, BrokenMeshIsReportedAndCollidesWithNothing) {
  Object& island = t->CreateObject("Island");
  island.AddComponent<MeshCollider>(std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}},
                                    std::vector<uint32_t>{0, 1, 7});
  Object& box = Make("Box", {0, 1, 0}, Body::Dynamic);
  t.Frames(30);
  EXPECT_TRUE(Log::Contains("MeshCollider on 'Island'"));
  EXPECT_LT(box.GetTransform().Position().y, 0.0f);
}

}  // namespace
}  // namespace engine::physics_test
