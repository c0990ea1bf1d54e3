// The shipped trees and rocks: a character empties a shipped tree twice,
// the baked pieces sit exactly where the intact mesh is, and the content
// check's regrowth rule on a small broken fixture.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "economy/DissolvableObject.h"
#include "economy/DissolveTestWorld.h"
#include "engine/content/ContentCheck.h"
#include "engine/log/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/testing/SourceTree.h"
#include "testing/ShippedContent.h"

namespace vorn {
namespace {

using engine::Vec3;

// Each test builds its own instance, so no placed tree, counter or log of one test reaches the
// next through the world.
struct ShippedSources : testing::CharacterTestWorld {
  ShippedSources() : CharacterTestWorld(testing::DissolveSettings()) {
    testing::ProvideShippedContent(t.rt());
  }
  // The result can be null when the template does not load, so callers assert on it before using
  // it.
  engine::Object* Template(const std::string& path) { return t->GetResources().LoadTemplate(path); }
};

TEST(ShippedSources, ACharacterBesideASmallTreeGetsItsWoodOncePerCycleAndItGrowsBack) {
  ShippedSources w;
  engine::Object* tpl = w.Template("objects/tree_small.json");
  ASSERT_NE(tpl, nullptr);
  // The character is never moved in this test, so 1.3 must lie within its pickup reach; a larger
  // distance would leave the tree whole and both loops below would run to their limits.
  engine::Object& placed = w.t->Instantiate(*tpl, Vec3(1.3f, 0, 0), engine::math::Identity());
  auto* tree = placed.GetComponent<DissolvableObject>();
  ASSERT_NE(tree, nullptr);
  const Vec3 start = tree->startingSingleMeshScale;
  int started = 0, ended = 0, created = 0, destroyed = 0;
  w.character->onResourceCollectionStarted.innerEvent.AddListener(
      [&](DissolvableObject*) { ++started; });
  w.character->onResourceCollectionEnded.innerEvent.AddListener([&] { ++ended; });
  w.events->onDissolveChunkCreated.innerEvent.AddListener([&] { ++created; });
  w.events->onDissolveChunkDestroyed.innerEvent.AddListener([&] { ++destroyed; });

  // Both loops share one frame counter, so a tree that never starts or never stops growing ends in
  // failed expectations instead of a hang. Growth ends after the last piece has landed, so each
  // pass covers one full cycle.
  for (int cycle = 1; cycle <= 2; ++cycle) {
    int frames = 0;
    while (!tree->IsGrowing() && frames++ < 2000)
      w.Steps(1);
    while (tree->IsGrowing() && frames++ < 4000)
      w.Steps(1);
    // The amounts add up over the cycles: a tree with a total of 3 gives 3 and then 6. This needs
    // a backpack with room for both cycles.
    EXPECT_EQ(w.character->CurrentWoodAmount(), cycle * tree->totalResources);
    // The second loop stops in the very step in which growth ends, so the next collection has not
    // started yet and the count still equals the cycle.
    EXPECT_EQ(started, cycle);
    EXPECT_EQ(ended, cycle);
    EXPECT_EQ(created, cycle * int(tree->fracturedChunks.size()));
    EXPECT_EQ(destroyed, created);
    EXPECT_EQ(tree->singleMesh->GetTransform().LocalScale(), start);
  }
  EXPECT_TRUE(engine::Log::Errors().empty()) << ::testing::PrintToString(engine::Log::Errors());
}

// The pieces' vertices, taken in child order and shifted by each piece's local position, must give
// the intact mesh's vertex list in the same order. A piece's rotation and scale are not applied
// here.
TEST(ShippedSources, EveryBakedPieceSitsWhereTheIntactMeshIs) {
  ShippedSources w;
  for (const char* path : {"objects/tree_small.json", "objects/tree_large.json",
                           "objects/rock_small.json", "objects/rock_large.json"}) {
    engine::Object* tpl = w.Template(path);
    ASSERT_NE(tpl, nullptr) << path;
    const auto* source = tpl->GetComponent<DissolvableObject>();
    ASSERT_NE(source, nullptr) << path;
    const auto& intact = source->singleMesh->GetComponent<engine::MeshFilter>()->mesh;
    ASSERT_NE(intact, nullptr) << path;
    std::vector<Vec3> joined;
    std::vector<engine::Color> colours;
    for (const auto& piece : source->fracturedPiecesParent->Children()) {
      const auto& mesh = piece->GetComponent<engine::MeshFilter>()->mesh;
      const Vec3 at = piece->GetTransform().LocalPosition();
      for (const Vec3& v : mesh->Vertices())
        joined.push_back(v + at);
      colours.insert(colours.end(), mesh->Colors().begin(), mesh->Colors().end());
    }
    // Stops the test on a mismatch, because the loop below indexes the intact mesh with the joined
    // count.
    ASSERT_EQ(joined.size(), intact->Vertices().size()) << path;
    for (size_t i = 0; i < joined.size(); ++i)
      ASSERT_LT(glm::distance(joined[i], intact->Vertices()[i]), 2e-4f) << path << " vertex " << i;
    EXPECT_EQ(colours, intact->Colors()) << path;
    EXPECT_GE(source->totalResources, 1) << path;
    EXPECT_LE(source->totalResources, int(joined.size())) << path;
  }
}

TEST(DissolveContentCheck, RegrowthShorterThanAJourneyOrWithoutScaleUpIsReported) {
  testing::CharacterTestWorld w(testing::DissolveSettings());
  // Without its own folder the fixture would land in the shipped content.
  ASSERT_FALSE(w.folder.Path().empty());
  const std::string root = (w.folder.Path() / "content").string();
  std::filesystem::create_directories(root + "/objects");
  std::filesystem::create_directories(root + "/scenes");
  std::ofstream(root + "/build.json") << R"({"scenes": ["scenes/empty.json"]})";
  std::ofstream(root + "/scenes/empty.json") << R"({"objects": []})";
  // Writes one template whose two times are pasted into the JSON as given. Its single piece
  // matches the default totalResources of 1, so the piece count rule stays silent and the regrowth
  // rules are tested alone.
  auto tree = [&](const std::string& name, const char* growBack, const char* scaleUp) {
    std::ofstream(root + "/objects/" + name + ".json")
        << R"({"name": ")" << name << R"(", "components": [{"type": "DissolvableObject",
              "fields": {"singleMesh": "Intact", "fracturedPiecesParent": "Pieces",
              "growBackTime": )"
        << growBack << R"(, "growBackScaleUpTime": )" << scaleUp << R"(}}],
            "children": [{"name": "Intact"}, {"name": "Pieces", "children": [{"name": "P"}]}]})";
  };
  // The first tree breaks both rules. The second has a wait no shorter than a piece's journey
  // under these settings and a scale-up above 0.
  tree("bad_tree", "0.5", "0");
  tree("good_tree", "0.7", "0.1");
  engine::Log::Clear();
  const int problems = engine::CheckContent(root, *testing::ShippedTypes());
  std::string all;
  for (const std::string& line : engine::Log::Errors())
    all += line + "\n";
  EXPECT_EQ(problems, 3) << all;  // both rules, then one line naming the place
  // The message prints the time through std::to_string, as 0.500000, so the search text matches
  // its beginning.
  EXPECT_NE(all.find("growBackTime 0.5"), std::string::npos) << all;
  EXPECT_NE(all.find("growBackScaleUpTime must be above 0"), std::string::npos) << all;
  EXPECT_NE(all.find("objects/bad_tree.json"), std::string::npos) << all;
  EXPECT_EQ(all.find("good_tree"), std::string::npos) << all;
}

// OnValidate skips the journey rule when there is no current runtime, so a world is set up before
// the content is checked.
TEST(DissolveContentCheck, TheShippedContentPasses) {
  testing::CharacterTestWorld w(testing::DissolveSettings());
  engine::Log::Clear();
  EXPECT_EQ(engine::CheckContent(engine::testing::ContentRoot(), *testing::ShippedTypes()), 0)
      << ::testing::PrintToString(engine::Log::Errors());
}

}  // namespace
}  // namespace vorn
