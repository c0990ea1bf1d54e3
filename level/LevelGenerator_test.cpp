/*
 * Pins down how a level is chosen, drawn, chained and completed. The first two tests call the
 * generator's static functions with plain tables; the others build a LevelTestWorld, register
 * segment templates, hand it sequences through UseLevel and then run the generation. Most of them
 * judge the result by the placed segments and by the error log, which is shared by the whole
 * process, so a test that counts or searches lines clears it first. Layouts are repeatable because
 * the generator is seeded with the level number.
 */
#include "level/LevelGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "engine/testing/LogLines.h"
#include "level/LevelCharacter.h"
#include "level/LevelTestWorld.h"

namespace vorn {
namespace {

using engine::Object;
using engine::Quat;
using engine::Vec3;
using testing::LevelTestWorld;

// The character lives above this folder; the generator sees it as its base.
struct StandInCharacter : LevelCharacter {
  ENGINE_COMPONENT(StandInCharacter)
};

void ExpectSamePose(const engine::Transform& a, const engine::Transform& b,
                    const std::string& what) {
  // Positions may differ by less than 0.0001 units. A quaternion and its negative describe the
  // same rotation, hence the absolute dot product; the bound allows a turn of about half a degree.
  const Vec3 d = a.Position() - b.Position();
  EXPECT_LT(glm::length(d), 1e-4f) << what;
  EXPECT_GT(std::abs(glm::dot(a.Rotation(), b.Rotation())), 1 - 1e-5f) << what;
}

// Lists the segments in the order they were placed. The expected lists rely on an instance keeping
// its template's name.
std::vector<std::string> PlacedNames(const LevelGenerator& generator) {
  std::vector<std::string> names;
  for (const auto& segment : generator.LevelSegments())
    names.push_back(segment->GetObject().Name());
  return names;
}

TEST(LevelChoiceTest, LevelNumbersWalkFixedThenRandomLevelsAndWrapNonNegatively) {
  GameSettings::LevelCollection levels;
  for (int i = 0; i < 3; ++i)
    levels.fixedLevels.push_back({std::make_shared<LevelData>(), nullptr});
  for (int i = 0; i < 2; ++i)
    levels.randomLevels.push_back({std::make_shared<LevelData>(), nullptr});
  // Expected results are addresses inside the two lists, so ChooseLevel must return a pointer into
  // the collection and not one to a copy. The lists must not grow once the table below has taken
  // these addresses.
  auto fixed = [&](int i) { return &levels.fixedLevels[i]; };
  auto random = [&](int i) { return &levels.randomLevels[i]; };
  // Three fixed and two random levels make a cycle of five. Level 11 gives (11 - 1) mod 5 = 0, the
  // first fixed level; level 0 gives -1 mod 5 = 4, the second random one; level -3 gives -4 mod 5
  // = 1, the second fixed one.
  const std::vector<std::pair<int, const GameSettings::LevelGenerationData*>> cases = {
      {1, fixed(0)},
      {2, fixed(1)},
      {3, fixed(2)},
      {4, random(0)},
      {5, random(1)},
      {6, fixed(0)},
      {10, random(1)},
      {11, fixed(0)},
      // Below 1: the remainder is taken non-negative, so the cycle runs backwards.
      {0, random(1)},
      {-3, fixed(1)},
      {-4, fixed(0)},
      {-5, random(1)}};
  for (const auto& [level, expected] : cases)
    EXPECT_EQ(LevelGenerator::ChooseLevel(levels, level), expected) << "level " << level;

  // With only the two random levels left the cycle is two long: level 3 gives 2 mod 2 = 0, and
  // level 0 gives -1 mod 2 = 1.
  levels.fixedLevels.clear();
  for (const auto& [level, expected] :
       std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {3, 0}, {0, 1}, {-3, 0}})
    EXPECT_EQ(LevelGenerator::ChooseLevel(levels, level), random(expected)) << "level " << level;

  levels.randomLevels.clear();
  EXPECT_EQ(LevelGenerator::ChooseLevel(levels, 1), nullptr);
}

TEST(WeightedDrawTest, BoundariesPickTheEarlierElementAndWeightsOfZeroOrLessNever) {
  struct Case {
    std::vector<float> weights;
    float total;
    std::vector<std::pair<float, int>> draws;  // r -> element (-1: none)
  };
  // In the first row a draw of exactly 2 still belongs to element 0, and 2.001 goes past the zero
  // weight to element 2. In the third row the total is 2 - 1 + 2 = 3, so element 2 is left with
  // the draws above 2 up to 3: a third of the range, although its weight equals that of element 0.
  // The last two rows have no positive weight, so even a draw of 0 selects nothing.
  const std::vector<Case> cases = {
      {{2, 0, 2}, 4, {{0, 0}, {2, 0}, {2.001f, 2}, {4, 2}}},
      {{1, 3}, 4, {{1, 0}, {1.01f, 1}, {4, 1}}},
      // The negative weight lowers the total: the third element only above 2.
      {{2, -1, 2}, 3, {{2, 0}, {2.5f, 2}, {3, 2}}},
      {{0, 0}, 0, {{0, -1}}},
      {{-1, -2}, -3, {{-3, -1}, {-1, -1}, {0, -1}}},
  };
  for (const Case& c : cases) {
    std::vector<LevelData::SequenceElementData> elements;
    // The elements carry no template, since the total and the selection depend on weights alone.
    for (float w : c.weights)
      elements.push_back(LevelTestWorld::Element(nullptr, w));
    EXPECT_FLOAT_EQ(LevelGenerator::TotalWeight(elements), c.total);
    for (const auto& [r, expected] : c.draws)
      EXPECT_EQ(LevelGenerator::ElementForDraw(elements, r), expected)
          << "weights[0] " << c.weights[0] << ", r " << r;
  }
}

TEST(LevelGeneratorTest, RandomSequencesDrawByWeightAndPlaceNothingWithoutPositiveWeights) {
  LevelTestWorld w;
  Object& a = w.Segment("A", {0, 0, 4});
  Object& b = w.Segment("B", {0, 0, 4});
  Object& c = w.Segment("C", {0, 0, 4});
  // The first sequence must place all 40 draws using A and C only. The second has no positive
  // weight, so its five draws must add nothing and still let the level complete.
  w.UseLevel(
      {LevelTestWorld::Random(40, {LevelTestWorld::Element(&a, 2), LevelTestWorld::Element(&b, 0),
                                   LevelTestWorld::Element(&c, 2)}),
       LevelTestWorld::Random(5,
                              {LevelTestWorld::Element(&a, 0), LevelTestWorld::Element(&b, -1)})});
  w.Generate(3);
  std::vector<std::string> names = PlacedNames(*w.generator);
  EXPECT_EQ(names.size(), 40u);
  EXPECT_EQ(std::count(names.begin(), names.end(), "B"), 0);
  // Level 3 fixes the seed, so these counts are the same on each run and the test does not depend
  // on luck.
  EXPECT_GT(std::count(names.begin(), names.end(), "A"), 0);
  EXPECT_GT(std::count(names.begin(), names.end(), "C"), 0);
  EXPECT_TRUE(w.generator->GenerationComplete());
}

TEST(LevelGeneratorTest, ALevelStopsAtItsMostSegmentsWithOneLineWhateverTheCounts) {
  LevelTestWorld w;
  Object& a = w.Segment("A", {0, 0, 4});
  // A fixed run, then draws far past the bound (code-built data is not
  // validated, so the generator itself must hold the line).
  LevelData::Sequence endless = LevelTestWorld::Random(1, {LevelTestWorld::Element(&a, 1)});
  // The fixed run places 200 segments, which leaves room for 56 of these draws before the level
  // reaches 256. Without a stop at the limit the loop would go on for over two billion draws.
  endless.numberOfSegments = std::numeric_limits<int>::max();
  w.UseLevel({LevelTestWorld::Fixed(std::vector<Object*>(200, &a)), endless});
  engine::Log::Clear();
  w.Generate(1);
  EXPECT_EQ(w.generator->LevelSegments().size(), static_cast<size_t>(LevelData::kMaxSegments));
  EXPECT_TRUE(w.generator->GenerationComplete());
  // The line must appear once for the level, not once for each draw that finds it full.
  EXPECT_EQ(
      engine::testing::ErrorsContaining("places more than 256 segments; the rest are left out")
          .size(),
      1u);
}

// Segment names and world positions of one generated level.
std::vector<std::pair<std::string, Vec3>> Layout(int level) {
  // Each call builds a new world, so two equal layouts can only come from the level number and not
  // from state left by an earlier run.
  LevelTestWorld w;
  Object& a = w.Segment("A", {0, 0, 4});
  Object& b = w.Segment("B", {2, 0, 3}, {0, 90, 0});
  Object& c = w.Segment("C", {-2, 0, 3}, {0, -90, 0});
  w.UseLevel(
      {LevelTestWorld::Random(12, {LevelTestWorld::Element(&a, 1), LevelTestWorld::Element(&b, 1),
                                   LevelTestWorld::Element(&c, 1)})});
  w.Generate(level);
  std::vector<std::pair<std::string, Vec3>> layout;
  for (const auto& segment : w.generator->LevelSegments())
    layout.emplace_back(segment->GetObject().Name(), segment->GetTransform().Position());
  return layout;
}

// The world holds a single level, so 7 and 8 play the same LevelData and only the seed tells them
// apart. Names and positions are compared exactly, without a tolerance: the same seed must repeat
// the same arithmetic.
TEST(LevelGeneratorTest, TheSameLevelNumberGivesTheSameLayout) {
  const auto first = Layout(7);
  ASSERT_EQ(first.size(), 12u);
  EXPECT_EQ(Layout(7), first);
  EXPECT_NE(Layout(8), first);
}

TEST(LevelGeneratorTest, EachEntranceSitsOnThePreviousExitWhateverItsRotation) {
  LevelTestWorld w({.generatorPosition = {3, 1, -2}, .generatorEuler = {0, 30, 0}});
  // An entrance away from the root and turned, a scaled root, exits turned
  // about every axis.
  Object& a = w.Segment("A", {0, 0, 10}, {0, 90, 0}, {1, 0, 2}, {0, 45, 0});
  a.GetTransform().SetLocalScale(Vec3(1.5f));
  // The template itself stands away from its origin; this offset must not show in the placed
  // copies, whose position follows from the previous exit alone.
  a.GetTransform().SetLocalPosition({5, 0, 5});
  Object& b = w.Segment("B", {1, 2, 6}, {10, -60, 5});
  Object& start = w.Segment("Start", {0, 0, 3}, {0, -20, 0}, Vec3(0), Vec3(0), true);
  // A and B each appear more than once and follow one another, so the chain is tested from A to B
  // and from B to A as well as from the start segment.
  w.UseLevel({LevelTestWorld::Fixed({&start, &a, &b, &a, &b, &a})});
  w.Generate(1);

  const auto& segments = w.generator->LevelSegments();
  ASSERT_EQ(segments.size(), 6u);
  // The first entrance is compared with the generator's own transform, which is moved and turned
  // here so that a chain starting at the world origin would fail.
  const engine::Transform* previousExit = &w.generator->GetTransform();
  for (size_t i = 0; i < segments.size(); ++i) {
    const LevelSegment& s = *segments[i];
    const std::string what = "segment " + std::to_string(i);
    ExpectSamePose(*s.Entrance(), *previousExit, what);
    // Aligning by the entrance must leave the hierarchy as it was: the entrance still directly
    // under its segment, the segment directly under the generator.
    EXPECT_EQ(s.Entrance()->Parent(), &s.GetTransform()) << what;
    EXPECT_EQ(s.GetTransform().Parent(), &w.generator->GetTransform()) << what;
    // Only A's template is scaled, and its 1.5 must neither be lost nor passed on to the B placed
    // at its exit.
    const float scale = s.GetObject().Name() == "A" ? 1.5f : 1.0f;
    EXPECT_NEAR(s.GetTransform().LossyScale().x, scale, 1e-4f) << what;
    previousExit = s.Exit();
  }
  EXPECT_EQ(w.generator->FinalSegment(), segments.back().Get());
  EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST(LevelGeneratorTest, SegmentsArePlacedOnTheSecondFrameAndTheLevelCompletesOnTheFourth) {
  LevelTestWorld w;
  auto& character = w.t->CreateObject("Character").AddComponent<StandInCharacter>();
  // Switched on beforehand, so that the check below proves the generation switched it off.
  character.SetEnabled(true);
  Object& start = w.Segment("Start", {0, 0, 4}, Vec3(0), Vec3(0), Vec3(0), true);
  start.AddChild("Crate").AddComponent<engine::Rigidbody>();
  w.UseLevel({LevelTestWorld::Fixed({&start})});
  // With one level in the lists, level 9 gives (9 - 1) mod 1 = 0 and plays that level; the number
  // still matters as the seed.
  w.save->SetCurrentLevel(9);
  w.generator->StartLevelGeneration();
  std::vector<std::pair<size_t, bool>> frames;  // segments placed, complete
  // The fifth frame goes one past completion, to show that nothing more is placed and the flag
  // stays set.
  for (int f = 1; f <= 5; ++f) {
    w.t.Frame();
    frames.emplace_back(w.generator->LevelSegments().size(), w.generator->GenerationComplete());
  }
  EXPECT_EQ(frames, (std::vector<std::pair<size_t, bool>>{
                        {0, false}, {1, false}, {1, false}, {1, true}, {1, true}}));
  EXPECT_FALSE(character.Enabled());
  EXPECT_EQ(w.waterRenderer->SharedMaterial(), w.waterMaterial);
  ASSERT_TRUE(w.generator->LevelGenerationData().has_value());
  EXPECT_EQ(w.generator->LevelGenerationData()->levelData,
            w.settings->levels.fixedLevels[0].levelData);
  // Seeded with the level number; a fixed sequence draws nothing.
  EXPECT_EQ(w.t->GetRandom().GetState(), engine::Random(9).GetState());
  // The crate's body lies on a child of the segment, so interpolation has to reach bodies below
  // the segment root.
  auto bodies = w.generator->GetObject().GetComponentsInChildren<engine::Rigidbody>();
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_TRUE(bodies[0]->interpolate);
  EXPECT_NE(StartSegment::SceneInstance(), nullptr);
  EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST(LevelGeneratorTest, LevelNumbersBelowOneBuildLevelsFromTheLists) {
  for (int level : {0, -3}) {
    LevelTestWorld w;
    Object& start = w.Segment("Start", {0, 0, 4}, Vec3(0), Vec3(0), Vec3(0), true);
    // Both templates are start segments, so whichever level is chosen has one and the error log
    // can be expected empty.
    Object& other = w.Segment("Other", {0, 0, 4}, Vec3(0), Vec3(0), Vec3(0), true);
    w.UseLevel({LevelTestWorld::Fixed({&start})});
    auto second = std::make_shared<LevelData>();
    second->sequences = {LevelTestWorld::Fixed({&other})};
    w.settings->levels.randomLevels = {{second, w.waterMaterial}};
    w.Generate(level);
    EXPECT_TRUE(w.generator->GenerationComplete()) << level;
    // Cycle of two: level 0 is the second level, -3 the first.
    EXPECT_EQ(PlacedNames(*w.generator), std::vector<std::string>{level == 0 ? "Other" : "Start"});
    EXPECT_TRUE(engine::Log::Errors().empty()) << level;
  }
}

TEST(LevelGeneratorTest, BrokenContentIsSkippedWithAnErrorLineAndGenerationStillCompletes) {
  struct Case {
    const char* name;
    const char* error;
  };
  // The names also steer the set-up below through string comparison, so a changed name must be
  // changed there too, or its case silently runs with intact content.
  const std::vector<Case> cases = {
      {"element without a segment", "element 1: no segment template; skipped"},
      {"template root without LevelSegment",
       "the template root 'Plain' has no LevelSegment; skipped"},
      {"segment without an entrance",
       "the segment 'NoEntrance' has no entrance or no exit; skipped"},
      {"segment without an exit", "the segment 'NoExit' has no entrance or no exit; skipped"},
      {"no start segment", "the level has no StartSegment"},
      {"no water object", "no object tagged \"Water\" with a MeshRenderer"},
      {"no level at all", "GameSettings.levels has no level at all"},
      {"no water material", "has no waterMaterial"},
  };
  for (const Case& c : cases) {
    const std::string name = c.name;
    // Contains searches the whole log, so a line left by an earlier case could otherwise make this
    // one pass.
    engine::Log::Clear();
    LevelTestWorld w({.water = name != "no water object"});
    Object& start =
        w.Segment("Start", {0, 0, 4}, Vec3(0), Vec3(0), Vec3(0), name != "no start segment");
    Object& good = w.Segment("Good", {0, 0, 4});
    Object* broken = nullptr;
    if (name == "template root without LevelSegment") {
      broken = &w.t->GetResources().AddTemplate("segments/Plain", Object::Create("Plain"));
    } else if (name == "segment without an entrance" || name == "segment without an exit") {
      const bool entrance = name == "segment without an entrance";
      broken = &w.Segment(entrance ? "NoEntrance" : "NoExit", {0, 0, 4});
      auto* segment = broken->GetComponent<LevelSegment>();
      ASSERT_NE(segment, nullptr);
      // Pointing at the segment itself breaks the rule; validation clears it.
      (entrance ? segment->entrance : segment->exit) = broken;
      segment->OnValidate();
    }
    std::vector<Object*> templates = {&start};
    // In the case without a segment, broken is still null and is pushed on purpose. It lands
    // between Start and Good as element 1, the index its expected message names.
    if (broken || name == "element without a segment") templates.push_back(broken);
    templates.push_back(&good);
    w.UseLevel({LevelTestWorld::Fixed(templates)});
    // The level entries are changed only after UseLevel, because that call puts the level into the
    // list.
    if (name == "no level at all") w.settings->levels.fixedLevels.clear();
    if (name == "no water material") w.settings->levels.fixedLevels[0].waterMaterial = nullptr;
    w.Generate(1);
    EXPECT_TRUE(w.generator->GenerationComplete()) << name;
    EXPECT_TRUE(engine::Log::Contains(c.error)) << name;
    // Only an empty level list places nothing. In the other cases, a missing water object or
    // material included, both intact segments must still be placed.
    if (name != "no level at all") {
      EXPECT_EQ(PlacedNames(*w.generator), (std::vector<std::string>{"Start", "Good"})) << name;
    }
    // The good segment still follows the start segment directly.
    if (w.generator->LevelSegments().size() == 2)
      ExpectSamePose(*w.generator->LevelSegments()[1]->Entrance(),
                     *w.generator->LevelSegments()[0]->Exit(), name);
  }
}

}  // namespace
}  // namespace vorn
