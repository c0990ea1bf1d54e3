#include "core/SaveDataManager.h"

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <utility>

#include "core/AssetAccessor.h"
#include "core/Rounding.h"
#include "engine/log/Log.h"
#include "engine/persist/ObjectGraph.h"
#include "engine/persist/ObjectGraphReader.h"
#include "engine/persist/ObjectGraphWriter.h"
#include "engine/persist/Persistence.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace vorn {

LandIdSet::LandIdSet() : key_(NewKey()) {}

uint64_t LandIdSet::NewKey() {
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

size_t LandIdSet::Find(int32_t id) const {
  // A keyed mix of every bit: land ids share their low bits (the shift
  // leaves them zero), and ids a file crafts to meet in one probe chain
  // cannot know where this set's key sends them.
  uint64_t hash = (static_cast<uint32_t>(id) ^ key_) + 0x9E3779B97F4A7C15ull;
  hash = (hash ^ (hash >> 30)) * 0xBF58476D1CE4E5B9ull;
  hash = (hash ^ (hash >> 27)) * 0x94D049BB133111EBull;
  hash ^= hash >> 31;
  const size_t mask = slots_.size() - 1;
  for (size_t slot = static_cast<size_t>(hash) & mask;; slot = (slot + 1) & mask) {
    const uint32_t entry = slots_[slot];
    if (entry == 0 || ids_[entry - 1] == id) return slot;
  }
}

bool LandIdSet::Contains(int32_t id) const {
  return !slots_.empty() && slots_[Find(id)] != 0;
}

bool LandIdSet::Insert(int32_t id) {
  // At most half full, so that every probe ends soon.
  if ((ids_.size() + 1) * 2 > slots_.size()) Rehash(std::max<size_t>(16, slots_.size() * 2));
  // Looked up only after any growth, because Rehash gives the ids new slots. The ninth id is the
  // first to outgrow 16 slots: 9 * 2 = 18, so the table goes to 32.
  const size_t slot = Find(id);
  if (slots_[slot] != 0) return false;
  ids_.push_back(id);
  slots_[slot] = static_cast<uint32_t>(ids_.size());
  return true;
}

// Rebuilds the table from ids_, which stays untouched, so the unlock order survives. `slots` must
// be a power of two greater than the number of ids.
void LandIdSet::Rehash(size_t slots) {
  slots_.assign(slots, 0);
  for (size_t i = 0; i < ids_.size(); ++i)
    slots_[Find(ids_[i])] = static_cast<uint32_t>(i + 1);
}

void LandIdSet::Clear() {
  ids_.clear();
  slots_.clear();
}

// Sizes the table so that `count` ids go in without a rehash on the way: 1000 ids need 2000 slots
// and get 2048. It never shrinks the table.
void LandIdSet::Reserve(size_t count) {
  ids_.reserve(count);
  size_t slots = 16;
  while (slots < count * 2)
    slots *= 2;
  if (slots > slots_.size()) Rehash(slots);
}

void SaveDataManager::Awake() {
  // Before the land file: it is matched against the level.
  DropOutOfRangeValues();
  LoadLandData();
}

void SaveDataManager::DropOutOfRangeValues() {
  struct Rule {
    std::string_view key;
    int lowest;
  };
  const Rule rules[] = {
      {kCurrentLevelKey, kLowestLevel},
      {kCurrentMoneyKey, 0},
      {kCurrentRockKey, 0},
      {kCurrentWoodKey, 0},
      {kCurrentPlayerXPKey, 0},
      {kGunResourceMultiplierKey, kLowestGunResourceMultiplier},
      {kMaxNumberOfBlocksInBackpackKey, 0},
  };
  engine::KeyValueStore& store = Store();
  for (const Rule& rule : rules) {
    if (!store.HasKey(rule.key)) continue;
    const int value = store.GetInt(rule.key);
    if (value >= rule.lowest) continue;
    engine::Log::Error("Save data: stored " + std::string(rule.key) + " " + std::to_string(value) +
                       " is below " + std::to_string(rule.lowest) +
                       " and cannot be right; it goes back to its default");
    // Deleting the key, rather than writing a number, lets the accessor's own default apply; for
    // the backpack that comes from the settings.
    store.DeleteKey(rule.key);
  }
}

engine::KeyValueStore& SaveDataManager::Store() const {
  return engine::Persistence::Of(GetRuntime()).Store();
}

int SaveDataManager::CurrentLevel() const {
  return Store().GetInt(kCurrentLevelKey, 1);
}
// Leaves unlockedLand as it is: the next SaveLandData files the ids in memory under the new level,
// unless WipeLevelData empties them first.
void SaveDataManager::SetCurrentLevel(int value) {
  Store().SetInt(kCurrentLevelKey, value);
}
int SaveDataManager::CurrentMoney() const {
  return Store().GetInt(kCurrentMoneyKey, 0);
}
void SaveDataManager::SetCurrentMoney(int value) {
  Store().SetInt(kCurrentMoneyKey, value);
}
int SaveDataManager::CurrentRock() const {
  return Store().GetInt(kCurrentRockKey, 0);
}
void SaveDataManager::SetCurrentRock(int value) {
  Store().SetInt(kCurrentRockKey, value);
}
int SaveDataManager::CurrentWood() const {
  return Store().GetInt(kCurrentWoodKey, 0);
}
void SaveDataManager::SetCurrentWood(int value) {
  Store().SetInt(kCurrentWoodKey, value);
}
int SaveDataManager::CurrentPlayerXP() const {
  return Store().GetInt(kCurrentPlayerXPKey, 0);
}
void SaveDataManager::SetCurrentPlayerXP(int value) {
  Store().SetInt(kCurrentPlayerXPKey, value);
}
int SaveDataManager::GunResourceMultiplier() const {
  return Store().GetInt(kGunResourceMultiplierKey, 1);
}
void SaveDataManager::SetGunResourceMultiplier(int value) {
  Store().SetInt(kGunResourceMultiplierKey, value);
}

int SaveDataManager::MaxNumberOfBlocksInBackpack() const {
  engine::KeyValueStore& store = Store();
  // Asks for the key itself, so that a stored 0 counts as a value and does not fall back to the
  // settings.
  if (store.HasKey(kMaxNumberOfBlocksInBackpackKey)) {
    return store.GetInt(kMaxNumberOfBlocksInBackpackKey);
  }
  const GameSettings* settings = AssetAccessor::Settings();
  return settings ? settings->StartingNumberOfBlocksInBackpack() : 0;
}

void SaveDataManager::SetMaxNumberOfBlocksInBackpack(int value) {
  Store().SetInt(kMaxNumberOfBlocksInBackpackKey, value);
}

// Works in uint32_t because the sum and the shift are meant to wrap, which signed arithmetic does
// not allow. For x = 10, z = 0: 10 + 0x3FFFFFFF = 0x40000009, shifted by 15, loses its top bit and
// leaves 9 << 15 = 294912.
int32_t SaveDataManager::LandIdByPosition(engine::Vec3 position) {
  uint32_t rx = static_cast<uint32_t>(RoundToEven(position.x));
  uint32_t rz = static_cast<uint32_t>(RoundToEven(position.z));
  // The mask keeps the shift within 0 to 31, as a 32-bit shift requires, also for negative z: -15
  // gives 0 and 16 gives 31.
  uint32_t shift = (rz + 15u) & 31u;
  return static_cast<int32_t>((rx + 0x3FFFFFFFu) << shift);
}

int32_t SaveDataManager::GetLandIdByPosition(const engine::Component& land) const {
  return LandIdByPosition(land.GetTransform().Position());
}

void SaveDataManager::UnlockLand(const engine::Component& land) {
  unlockedLand.Insert(GetLandIdByPosition(land));
}

bool SaveDataManager::GetUnlockableLandState(const engine::Component& land) const {
  return unlockedLand.Contains(GetLandIdByPosition(land));
}

std::filesystem::path SaveDataManager::LandDataPath() const {
  std::filesystem::path folder = engine::Persistence::Of(GetRuntime()).DataPath();
  if (folder.empty()) return {};
  // Joined as strings because the file name begins with a slash: path's operator/ would take it as
  // absolute and discard the folder.
  return std::filesystem::path(folder.string() + std::string(LandDataFileName));
}

void SaveDataManager::SaveLandData() {
  std::filesystem::path path = LandDataPath();
  if (path.empty()) {
    engine::Log::Error("Land data not saved: no data folder");
    return;
  }
  // The level the file would carry is not being saved: replacing the file
  // would throw away the land of the level that is.
  std::error_code ec;
  if (!Store().IsPersistent() && std::filesystem::exists(path, ec)) {
    engine::Log::Error("Land data not saved: the progress store is not being saved, so '" +
                       path.string() + "' is kept as it was");
    return;
  }
  engine::ClassRecord record;
  record.className = kLandDataClassName;
  record.libraryName = kLandDataLibraryName;
  record.Add("Level", int32_t{CurrentLevel()});
  record.Add("UnlockedLand", engine::ArrayValue(unlockedLand.Ids()));
  engine::Result<std::vector<uint8_t>> bytes = engine::ObjectGraphWriter::Write(record);
  if (!bytes) {
    engine::Log::Error("Land data not saved: " + bytes.Error());
    return;
  }
  // Queued behind the store's writes of the same moment, off the frame.
  engine::Persistence::Of(GetRuntime())
      .WriteFile(path, std::move(*bytes), "Land data not saved to '" + path.string() + "': ");
}

void SaveDataManager::LoadLandData() {
  unlockedLand.Clear();
  std::filesystem::path path = LandDataPath();
  if (path.empty()) return;
  // A write still queued is what is read.
  engine::Result<std::vector<uint8_t>> bytes = engine::Persistence::Of(GetRuntime()).ReadFile(path);
  if (!bytes) {
    if (bytes.ErrorCode() == ENOENT) return;
    engine::Log::Error("Land data '" + path.string() + "' could not be read: " + bytes.Error() +
                       "; no land is unlocked");
    return;
  }
  engine::Result<engine::ClassRecord> root = engine::ObjectGraphReader::ReadRoot(*bytes);
  const int32_t* level = root ? root->Get<int32_t>("Level") : nullptr;
  const std::vector<int32_t>* ids = root ? root->GetArray<int32_t>("UnlockedLand") : nullptr;
  if (!root || root->className != kLandDataClassName || !level || !ids) {
    std::string why = root ? "it holds no land record" : root.Error();
    engine::Log::Error("Land data '" + path.string() + "' could not be read: " + why +
                       "; no land is unlocked");
    return;
  }
  if (*level != CurrentLevel() && !MatchLevel(path, *level)) return;
  unlockedLand.Reserve(ids->size());
  for (int32_t id : *ids)
    unlockedLand.Insert(id);
}

bool SaveDataManager::MatchLevel(const std::filesystem::path& path, int32_t landLevel) {
  engine::KeyValueStore& store = Store();
  const int storeLevel = CurrentLevel();
  const std::string levels = "'" + path.string() + "' is of level " + std::to_string(landLevel) +
                             " and the progress store of level " + std::to_string(storeLevel);
  // The land file is written after the store: a store behind it lost its
  // latest writes (a lost or cut journal). The copy kept at the last win
  // may hold them.
  if (landLevel > storeLevel && store.LastGoodValue(kCurrentLevelKey) == landLevel &&
      store.RestoreLastGoodCopy("land data " + levels + ": the store lost its latest writes")) {
    DropOutOfRangeValues();
    return CurrentLevel() == landLevel;
  }
  // A win stores the next level, then rewrites the land file; ended in
  // between, the file still holds the plots of the cycle, which go on
  // unless the new level starts a cycle.
  const GameSettings* settings = AssetAccessor::Settings();
  const int cycle = settings ? settings->Levels().CycleLength() : 0;
  if (landLevel == storeLevel - 1 && cycle > 0) {
    const std::string win = "Land data " + levels + ": the win of level " +
                            std::to_string(landLevel) + " ended before the land was saved; ";
    if (storeLevel % cycle != 1) {
      engine::Log::Warning(win + "its plots are kept");
      return true;
    }
    // A new cycle starts with no land: nothing of it was lost.
    engine::Log::Warning(win + "a new cycle starts without them");
    return false;
  }
  engine::Log::Error("Land data " + levels + "; no land of level " + std::to_string(storeLevel) +
                     " is unlocked");
  return false;
}

void SaveDataManager::KeepLastGoodCopy() {
  Store().KeepLastGoodCopy();
}

// Writes an empty record for the current level instead of deleting the file.
void SaveDataManager::WipeLevelData() {
  unlockedLand.Clear();
  SaveLandData();
}

void SaveDataManager::WipeSaveData() {
  {
    auto moment = BeginMoment();
    SetCurrentWood(0);
    SetCurrentRock(0);
    SetCurrentMoney(0);
  }
  WipeLevelData();
}

}  // namespace vorn
