#include "flow/ContentRules.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "character/CharacterContentRules.h"
#include "core/AssetAccessor.h"
#include "core/GameSettings.h"
#include "core/SaveDataManager.h"
#include "economy/EconomyContentRules.h"
#include "economy/UnlockableLand.h"
#include "engine/content/ContentProvider.h"
#include "engine/log/Log.h"
#include "engine/persist/Persistence.h"
#include "engine/persist/TempFolder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Runtime.h"
#include "flow/GameTypes.h"
#include "level/LevelContentRules.h"
#include "level/LevelGenerator.h"
#include "ui/UiContentRules.h"

namespace vorn {

namespace {

constexpr const char* kTetherSocketTag = "PlayerTetherSocket";
// The game scene's build index.
constexpr size_t kGameScene = 1;
// The generator places its segments within four frames.
constexpr int kGenerationFrames = 4;

// The settings the game would use: the first packaged accessor's.
std::shared_ptr<GameSettings> PackagedSettings(const engine::CheckedContent& content) {
  for (const engine::CheckedTree& tree : content.Trees()) {
    if (tree.scene || tree.path.find("Resources/") == std::string::npos) continue;
    for (engine::Object* root : tree.roots) {
      const auto* accessor = root->GetComponentInChildren<AssetAccessor>(true);
      if (accessor && accessor->gameSettings) return accessor->gameSettings;
    }
  }
  return nullptr;
}

// One plot of a generated level, with where it was authored.
struct PlacedPlot {
  int32_t id = 0;
  std::string name;
  std::string where;
};

// The names from `top` (excluded) down to `object`.
std::vector<std::string> NamesBelow(const engine::Object& top, const engine::Object& object) {
  std::vector<std::string> names;
  for (const engine::Object* o = &object; o && o != &top; o = o->Parent())
    names.insert(names.begin(), o->Name());
  return names;
}

const engine::Object* FindByNames(const engine::Object& top,
                                  const std::vector<std::string>& names) {
  const engine::Object* at = &top;
  for (const std::string& name : names) {
    const engine::Object* next = nullptr;
    for (const auto& child : at->Children()) {
      if (child->Name() == name) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return at;
}

// Where a placed plot was authored: the same plot in the segment template the
// level data names (placed copies keep their template's names).
std::string AuthoredWhere(const engine::CheckedContent& content, const LevelData& level,
                          const LevelSegment& placed, const UnlockableLand& land) {
  const engine::Object& segment = placed.GetObject();
  for (const LevelData::Sequence& sequence : level.Sequences()) {
    for (const LevelData::SequenceElementData& element : sequence.LevelSegments()) {
      const engine::Object* tpl = element.LevelSegment().Get();
      if (!tpl || tpl->Name() != segment.Name()) continue;
      const engine::Object* found = FindByNames(*tpl, NamesBelow(segment, land.GetObject()));
      // The plot's own node (a prop instance's sits in the segment's file).
      if (found && found->GetComponent<UnlockableLand>()) return content.Where(*found);
    }
  }
  return content.Where(level, "/fields/sequences") + ": plot '" + land.GetObject().Name() +
         "' in segment '" + segment.Name() + "'";
}

// Levels built headless as the game builds them, one after another in one
// runtime of the check's own with a throwaway data folder: a level list of
// thousands costs the generation of each, not a runtime and a store each.
class LevelBuilder {
 public:
  LevelBuilder(const engine::CheckedContent& content, const std::shared_ptr<GameSettings>& settings)
      : content_(content), folder_("vorn-check") {
    rt_.GetTime().simulatedClock = true;
    rt_.AddModule<engine::Persistence>(folder_.Path()).KeepStoreInMemory();
    rt_.AddModule<engine::PhysicsWorld>();
    PackageSettings(rt_, settings);
    save_ = &rt_.CreateObject("GameManager").AddComponent<SaveDataManager>();
    engine::Object& water = rt_.CreateObject("Water");
    water.SetTag("Water");
    water.AddComponent<engine::MeshRenderer>();
  }

  // Level `number`'s plots.
  std::vector<PlacedPlot> Plots(int number) {
    engine::Object& level = rt_.CreateObject("Level");
    auto& generator = level.AddComponent<LevelGenerator>();
    save_->SetCurrentLevel(number);
    const size_t mark = engine::Log::Lines().size();
    generator.StartLevelGeneration();
    // No time passes: the plots stand where generation put them, and no
    // physics step is paid for.
    rt_.StepFrames(kGenerationFrames, 0.0f);
    std::vector<PlacedPlot> plots = Collect(generator, number, mark);
    // Gone at the end of the next frame, with the segments placed under it.
    rt_.Destroy(level);
    rt_.StepFrames(1, 0.0f);
    return plots;
  }

 private:
  std::vector<PlacedPlot> Collect(const LevelGenerator& generator, int number, size_t mark) const {
    std::vector<PlacedPlot> plots;
    const auto& chosen = generator.LevelGenerationData();
    if (!chosen || !chosen->levelData) return plots;
    // What the placed segments report as they wake names no file: say which
    // level it was, as the loader does after a validation.
    if (engine::ErrorLinesSince(mark) > 0) {
      engine::Log::Error(content_.Where(*chosen->levelData, "/fields/sequences") +
                         ": building level " + std::to_string(number) +
                         " reported the problem(s) above");
    }
    for (const auto& segment : generator.LevelSegments()) {
      if (!segment) continue;
      for (UnlockableLand* land :
           segment->GetObject().GetComponentsInChildren<UnlockableLand>(true)) {
        plots.push_back({SaveDataManager::LandIdByPosition(land->GetTransform().Position()),
                         land->GetObject().Name(),
                         AuthoredWhere(content_, *chosen->levelData, *segment, *land)});
      }
    }
    return plots;
  }

  const engine::CheckedContent& content_;
  engine::TempFolder folder_;
  engine::Runtime rt_;
  SaveDataManager* save_ = nullptr;
};

std::string LevelName(int number) {
  return "level " + std::to_string(number);
}

}  // namespace

void CheckLandIds(engine::CheckedContent& content) {
  const std::shared_ptr<GameSettings> settings = PackagedSettings(content);
  if (!settings) return;  // the accessor's own check reports it
  const int cycle = settings->Levels().CycleLength();
  // Each pair once, at the first level that shows it.
  std::set<std::pair<std::string, std::string>> told;
  LevelBuilder builder(content, settings);
  for (int first = 1; first <= 2 * cycle; first += cycle) {
    // Land id -> the first plot holding it in this cycle, and its level.
    std::map<int32_t, std::pair<PlacedPlot, int>> seen;
    for (int number = first; number < first + cycle; ++number) {
      std::map<int32_t, PlacedPlot> inLevel;
      for (const PlacedPlot& plot : builder.Plots(number)) {
        const std::string id = "land id " + std::to_string(plot.id);
        if (auto it = inLevel.find(plot.id); it != inLevel.end()) {
          if (told.insert({plot.where, it->second.where}).second) {
            content.Error(plot.where, "plot '" + plot.name + "' has the " + id + " of plot '" +
                                          it->second.name + "' (" + it->second.where + ") in " +
                                          LevelName(number) + ": paying one unlocks both");
          }
          continue;
        }
        inLevel.emplace(plot.id, plot);
        auto earlier = seen.find(plot.id);
        if (earlier == seen.end()) {
          seen.emplace(plot.id, std::make_pair(plot, number));
          continue;
        }
        const auto& [other, otherLevel] = earlier->second;
        if (told.insert({plot.where, other.where}).second) {
          content.Warning(plot.where, "plot '" + plot.name + "' in " + LevelName(number) +
                                          " has the " + id + " of plot '" + other.name + "' in " +
                                          LevelName(otherLevel) + " (" + other.where +
                                          "): an unlock there carries over");
        }
      }
    }
  }
}

void CheckTetherSocket(engine::CheckedContent& content) {
  const engine::CheckedTree* scene = content.Scene(kGameScene);
  if (!scene) return;  // the build list's own check reports it
  for (engine::Object* root : scene->roots) {
    bool found = false;
    root->ForEachInTree(
        [&](engine::Object& o) { found = found || o.CompareTag(kTetherSocketTag); });
    if (found) return;
  }
  content.Error(content.File(scene->path) + ": /objects",
                std::string("no object is tagged \"") + kTetherSocketTag +
                    "\": a tether has nothing to hold on the player");
}

// The accessor without settings starts an empty island; a level entry
// without level data does the same when play reaches it.
void CheckSettingsLinks(engine::CheckedContent& content) {
  content.ForEach<AssetAccessor>([&](AssetAccessor& accessor) {
    if (!accessor.gameSettings)
      content.Error(content.Where(accessor, "gameSettings"),
                    "no settings asset: the game would start an empty island");
  });
  for (const auto& settings : content.AssetsOf<GameSettings>()) {
    auto entries = [&](const std::vector<GameSettings::LevelGenerationData>& list,
                       const std::string& field) {
      for (size_t k = 0; k < list.size(); ++k) {
        if (list[k].levelData) continue;
        content.Error(content.Where(*settings, "/fields/levels/" + field + "/" + std::to_string(k) +
                                                   "/levelData"),
                      "no level data: the level would be an empty island");
      }
    };
    const auto& levels = settings->Levels();
    entries(levels.fixedLevels, "fixedLevels");
    entries(levels.randomLevels, "randomLevels");
  }
}

std::vector<engine::ContentRule> GameContentRules() {
  return {CheckEconomyContent, CheckCharacterContent, CheckUiContent, CheckLevelContent,
          CheckTetherSocket,   CheckSettingsLinks,    CheckLandIds};
}

int CheckGameContent(const std::string& root) {
  auto registry = BuildTypeRegistry();
  // Some rules compare authored values with the settings asset, which the
  // game reaches through a runtime's packaged resources.
  engine::Runtime runtime;
  auto provider = std::make_shared<engine::ContentProvider>(registry, root, runtime.GetResources());
  runtime.GetResources().SetProvider(provider);
  return engine::CheckContent(root, *registry, kBuildListScenes, GameContentRules());
}

}  // namespace vorn
