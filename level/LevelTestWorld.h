#pragma once
// Test support for level generation: the core test world (core/CoreTestWorld.h)
// with bare settings, a save-data manager, a water surface and a generator,
// plus segment templates built in code.

#include <memory>
#include <string>
#include <vector>

#include "core/CoreTestWorld.h"
#include "core/GameSettings.h"
#include "core/SaveDataManager.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "level/LevelData.h"
#include "level/LevelGenerator.h"
#include "level/LevelSegment.h"
#include "level/StartSegment.h"

namespace vorn::testing {

struct LevelTestWorld : CoreTestWorld {
  struct Options {
    bool water = true;
    engine::Vec3 generatorPosition{0};
    engine::Vec3 generatorEuler{0};
  };

  LevelTestWorld() : LevelTestWorld(Options{}) {}
  // Settings as a default-constructed asset has them: each test sets what it reads.
  explicit LevelTestWorld(Options options) : CoreTestWorld(std::make_shared<GameSettings>()) {
    save = &t->CreateObject("GameManager").AddComponent<SaveDataManager>();
    if (options.water) {
      engine::Object& water = t->CreateObject("Water");
      water.SetTag("Water");
      waterRenderer = &water.AddComponent<engine::MeshRenderer>();
    }
    engine::Object& level = t->CreateObject("Level");
    level.GetTransform().SetPositionAndRotation(options.generatorPosition,
                                                engine::math::Euler(options.generatorEuler));
    generator = &level.AddComponent<LevelGenerator>();
  }

  // A segment template: entrance and exit children at the given local poses.
  engine::Object& Segment(const std::string& name, engine::Vec3 exitPosition,
                          engine::Vec3 exitEuler = engine::Vec3(0),
                          engine::Vec3 entrancePosition = engine::Vec3(0),
                          engine::Vec3 entranceEuler = engine::Vec3(0), bool start = false) {
    auto root = engine::Object::Create(name);
    auto& segment = root->AddComponent<LevelSegment>();
    engine::Object& entrance = root->AddChild("Entrance");
    entrance.GetTransform().SetLocalPosition(entrancePosition);
    entrance.GetTransform().SetLocalEulerAngles(entranceEuler);
    engine::Object& exit = root->AddChild("Exit");
    exit.GetTransform().SetLocalPosition(exitPosition);
    exit.GetTransform().SetLocalEulerAngles(exitEuler);
    // Set once both children hang under the root, because LevelSegment's validation accepts
    // nothing but descendants of its own object.
    segment.entrance = &entrance;
    segment.exit = &exit;
    // The entrance doubles as the player's start point, so a start template needs no third child.
    if (start) root->AddComponent<StartSegment>().playerStartTransform = &entrance;
    // The template moves into the runtime's resources and the caller gets a reference to the
    // stored object. The name "A" is filed under "segments/A", so templates in one world need
    // different names to have paths of their own.
    return t->GetResources().AddTemplate("segments/" + name, std::move(root));
  }

  static LevelData::SequenceElementData Element(engine::Object* segmentTemplate, float weight = 0) {
    LevelData::SequenceElementData e;
    e.levelSegment = segmentTemplate;
    e.percentageChance = weight;
    return e;
  }
  static LevelData::Sequence Fixed(const std::vector<engine::Object*>& templates) {
    LevelData::Sequence s;
    // Order is kept and duplicates are allowed: listing one template twice gives two elements,
    // both with weight 0.
    for (engine::Object* tpl : templates)
      s.levelSegments.push_back(Element(tpl));
    return s;
  }
  static LevelData::Sequence Random(int count,
                                    std::vector<LevelData::SequenceElementData> elements) {
    LevelData::Sequence s;
    s.random = true;
    // The count is stored as given and not compared with the number of elements, so a test may ask
    // for more segments than there are templates.
    s.numberOfSegments = count;
    s.levelSegments = std::move(elements);
    return s;
  }

  // Makes `sequences` the one fixed level, with a water material.
  std::shared_ptr<LevelData> UseLevel(std::vector<LevelData::Sequence> sequences) {
    auto data = std::make_shared<LevelData>();
    data->sequences = std::move(sequences);
    // Replaces the whole list, so a second call drops the level set by the first. The settings
    // object changed here is the one passed to PackageSettings in the constructor.
    settings->levels.fixedLevels = {{data, waterMaterial}};
    return data;
  }

  // Generates level `level` and lets the routine run to its end.
  void Generate(int level) {
    // The level number is stored before the generator starts; the four frames after that let its
    // routine advance.
    save->SetCurrentLevel(level);
    generator->StartLevelGeneration();
    t.Frames(4);
  }

  std::shared_ptr<engine::Material> waterMaterial =
      std::make_shared<engine::Material>(engine::ShaderKind::Water);
  // Plain pointers to components that live on the runtime's objects, filled by the constructor.
  // waterRenderer stays null when the options ask for no water.
  SaveDataManager* save = nullptr;
  engine::MeshRenderer* waterRenderer = nullptr;
  LevelGenerator* generator = nullptr;
};

}  // namespace vorn::testing
