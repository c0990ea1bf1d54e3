/*
 * Feeds sound and broken content to the validation of segments, level data and the level
 * generator, and compares the corrected values and the exact error lines. The plain tests build
 * objects in memory and call OnValidate by hand. The fixture stores segment templates and loads
 * level data from JSON text instead, so the file and field named in each message are covered as
 * well. The log is shared, so it is cleared before its lines are compared.
 */
#include "level/LevelData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/content/Reflection.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Resources.h"
#include "engine/testing/LogLines.h"
#include "level/LevelGenerator.h"
#include "level/LevelSegment.h"
#include "level/LevelTypes.h"
#include "level/StartSegment.h"

namespace vorn {
namespace {

using engine::Object;

TEST(LevelSegmentTest, EntranceAndExitMustBeDescendantsOrAreClearedWithAnErrorLine) {
  engine::Log::Clear();
  auto outside = Object::Create("Elsewhere");
  auto root = Object::Create("Bridge");
  auto& segment = root->AddComponent<LevelSegment>();
  Object& deep = root->AddChild("Deck").AddChild("End");
  // The segment's own root is not its descendant, and the other object belongs to a separate tree,
  // so both references must be cleared.
  segment.entrance = root.get();
  segment.exit = outside.get();
  segment.OnValidate();
  EXPECT_EQ(segment.Entrance(), nullptr);
  EXPECT_EQ(segment.Exit(), nullptr);
  EXPECT_EQ(engine::Log::Errors(),
            (std::vector<std::string>{
                "LevelSegment on 'Bridge': 'Entrance' must be assigned a transform that is a "
                "child of the level segment",
                "LevelSegment on 'Bridge': 'Exit' must be assigned a transform that is a child of "
                "the level segment"}));

  engine::Log::Clear();
  // A direct child and a grandchild are both accepted: any depth below the segment will do.
  segment.entrance = &root->Child(0);
  segment.exit = &deep;
  segment.OnValidate();
  EXPECT_EQ(segment.Exit(), &deep.GetTransform());
  EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST(StartSegmentTest, FindsItsLevelSegmentOnFirstReadAndKeepsIt) {
  auto root = Object::Create("Start");
  auto& start = root->AddComponent<StartSegment>();
  // This read comes before the LevelSegment is added. Its null must not be remembered, or the next
  // read would miss the component.
  EXPECT_EQ(start.LevelSegment(), nullptr);
  auto& segment = root->AddComponent<LevelSegment>();
  EXPECT_EQ(start.LevelSegment(), &segment);
  EXPECT_EQ(start.PlayerStartTransform(), nullptr);
}

TEST(LevelDataTest, SequenceValidationKeepsOneDrawAnElementAndTheRandomFlag) {
  auto tpl = Object::Create("Segment");
  LevelData data;
  data.sequences.resize(3);
  // The three counts are 0, -5 and 3: the first two lie below the minimum and become 1, the last
  // is in range and stays.
  data.sequences[0].numberOfSegments = 0;
  data.sequences[1].numberOfSegments = -5;
  data.sequences[1].random = true;
  data.sequences[1].levelSegments = {{tpl.get(), 1, false}, {nullptr, 1, false}};
  data.sequences[2].numberOfSegments = 3;
  // Validation also logs errors for this data, such as the root without a LevelSegment; this test
  // looks only at the corrected values.
  data.OnValidate();
  EXPECT_EQ(data.sequences[0].NumberOfSegments(), 1);
  EXPECT_EQ(data.sequences[0].LevelSegments().size(), 1u);  // the missing list gets one element
  EXPECT_EQ(data.sequences[1].NumberOfSegments(), 1);
  EXPECT_TRUE(data.sequences[1].levelSegments[0].random);
  EXPECT_FALSE(data.sequences[1].levelSegments[1].random);  // no segment: left alone
  EXPECT_EQ(data.sequences[2].NumberOfSegments(), 3);
}

// The content check's view: level data loaded from a file reports each rule
// it breaks, naming the file and the field.
class LevelContentRulesTest : public ::testing::Test {
 protected:
  // The level types are registered before any loading, since the loader is given this registry to
  // work with. Each broken template lacks just one thing, so that a case using it can expect a
  // single error line.
  LevelContentRulesTest() {
    RegisterLevelTypes(registry);
    engine::Log::Clear();
    AddSegment("segments/start.json", "Start", true, true, true);
    AddSegment("segments/good.json", "Good", true, true, false);
    AddSegment("segments/no_entrance.json", "NoEntrance", false, true, false);
    AddSegment("segments/no_exit.json", "NoExit", true, false, false);
    resources.AddTemplate("segments/plain.json", Object::Create("Plain"));
  }

  void AddSegment(const std::string& path, const std::string& name, bool entrance, bool exit,
                  bool start) {
    auto root = Object::Create(name);
    auto& segment = root->AddComponent<LevelSegment>();
    // Entrance and exit are made as children of the root, because validation clears references to
    // anything else. A false flag leaves the reference null.
    if (entrance) segment.entrance = &root->AddChild("Entrance");
    if (exit) segment.exit = &root->AddChild("Exit");
    if (start) root->AddComponent<StartSegment>();
    resources.AddTemplate(path, std::move(root));
  }

  // Wraps the given sequences in a LevelData asset, loads it as levels/a.json and returns the
  // error lines about that file's sequences. The lines come from LevelData's validation, so this
  // also depends on the loader running it. Clearing the log first lets one test call this
  // repeatedly.
  std::vector<std::string> ErrorsFor(const std::string& sequences) {
    engine::Log::Clear();
    engine::ContentLoader loader(registry, resources, "content");
    loader.AssetFromText("levels/a.json",
                         R"({"type": "LevelData", "fields": {"sequences": )" + sequences + "}}");
    return engine::testing::ErrorsContaining("content/levels/a.json: /fields/sequences");
  }

  // An empty segment name leaves the levelSegment key out altogether, which gives an element
  // without a template. The weight is written as, for example, 2.000000, which is a valid JSON
  // number.
  static std::string Element(const std::string& segment, float weight = 0) {
    std::string e = R"({"percentageChance": )" + std::to_string(weight);
    if (!segment.empty())
      e += R"(, "levelSegment": {"template": "segments/)" + segment + R"(.json"})";
    return e + "}";
  }

  engine::TypeRegistry registry;
  engine::Resources resources;
};

TEST_F(LevelContentRulesTest, EachBrokenRuleIsOneErrorLineNamingFileAndField) {
  const std::string field = "content/levels/a.json: /fields/sequences/0/levelSegments/";
  struct Case {
    std::string sequences;
    std::vector<std::string> errors;
  };
  // The broken cases keep a start segment in front, so that the line about a missing start does
  // not join the one under test. Only the case with just the good segment leaves it out. In the
  // last case both random elements are empty, but only the one with weight 2 is reported, at index
  // 1.
  const std::vector<Case> cases = {
      {"[{\"levelSegments\": [" + Element("start") + "," + Element("good") + "]}]", {}},
      {"[{\"levelSegments\": [" + Element("start") + "," + Element("") + "]}]",
       {field + "1/levelSegment: the element has no segment template"}},
      {"[{\"levelSegments\": [" + Element("start") + "," + Element("plain") + "]}]",
       {field + "1/levelSegment: the template root 'Plain' has no LevelSegment"}},
      {"[{\"levelSegments\": [" + Element("start") + "," + Element("no_entrance") + "]}]",
       {field + "1/levelSegment: the segment 'NoEntrance' has no entrance"}},
      {"[{\"levelSegments\": [" + Element("start") + "," + Element("no_exit") + "]}]",
       {field + "1/levelSegment: the segment 'NoExit' has no exit"}},
      {"[{\"levelSegments\": [" + Element("good") + "]}]",
       {"content/levels/a.json: /fields/sequences: no segment of the level carries a "
        "StartSegment"}},
      // A random element without a segment is harmless while it cannot be drawn.
      {"[{\"levelSegments\": [" + Element("start") + "]}, {\"random\": true, \"levelSegments\": [" +
           Element("", 0) + "," + Element("", 2) + "]}]",
       {"content/levels/a.json: /fields/sequences/1/levelSegments/1/levelSegment: the element has "
        "no segment template"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ErrorsFor(c.sequences), c.errors) << c.sequences;
}

TEST(LevelGeneratorValidationTest, ReportsAMissingWaterSurfaceBesideTheGenerator) {
  engine::Log::Clear();
  auto root = Object::Create("Game");
  // The generator hangs below a parent, so that the water object added later can be its sibling.
  // The expected message names that parent.
  auto& generator = root->AddChild("Level").AddComponent<LevelGenerator>();
  generator.OnValidate();
  EXPECT_EQ(engine::Log::Errors(),
            std::vector<std::string>{"LevelGenerator on 'Level': no object tagged \"Water\" with a "
                                     "MeshRenderer in 'Game'"});
  engine::Log::Clear();
  Object& water = root->AddChild("Water");
  // The error line asks for the tag and a MeshRenderer on the same object, so the water gets both
  // before the second validation.
  water.SetTag("Water");
  water.AddComponent<engine::MeshRenderer>();
  // The same generator is validated again: the check must look afresh and not hold on to the
  // earlier miss.
  generator.OnValidate();
  EXPECT_TRUE(engine::Log::Errors().empty());
}

}  // namespace
}  // namespace vorn
