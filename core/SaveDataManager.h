#pragma once
// The player's persistent progress: seven int values in the runtime's
// key-value store (read and written through on every access, nothing cached
// here), and the land plots unlocked in the current level, kept in memory and
// stored in the land-data file "/CurrentLevel.dat" in the data folder.
//
// A plot is known by its land id, made from the rounded x and z of its
// object's world position; different plots can share an id.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "core/SceneSingleton.h"
#include "engine/math/Math.h"
#include "engine/persist/KeyValueStore.h"

namespace engine {
class KeyValueStore;
}

namespace vorn {

// The unlocked land ids: a set that enumerates in unlock order (the order the
// land-data file keeps), with constant-time lookups so that a file of a
// million ids loads in milliseconds. The index is an open-addressing table of
// positions in the id list: no allocation per id. Its hash is keyed per set
// (a random key), so ids crafted to collide cannot make a load quadratic.
class LandIdSet {
 public:
  LandIdSet();
  // False when the id was there already.
  bool Insert(int32_t id);
  bool Contains(int32_t id) const;
  void Clear();
  void Reserve(size_t count);
  const std::vector<int32_t>& Ids() const { return ids_; }

 private:
  // The slot holding `id`, or the empty slot where it would go.
  size_t Find(int32_t id) const;
  void Rehash(size_t slots);
  static uint64_t NewKey();

  uint64_t key_;
  std::vector<int32_t> ids_;
  std::vector<uint32_t> slots_;  // 0: empty; else 1 + the id's position in ids_
};

class SaveDataManager : public SceneSingleton<SaveDataManager> {
  ENGINE_COMPONENT(SaveDataManager)

 public:
  static constexpr std::string_view LandDataFileName = "/CurrentLevel.dat";
  // The record type the land-data file holds, and the code module it names.
  static constexpr std::string_view kLandDataClassName = "vorn.SaveDataManager+LandData";
  static constexpr std::string_view kLandDataLibraryName =
      "Vorn, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

  static constexpr std::string_view kCurrentLevelKey = "CurrentLevel";
  static constexpr std::string_view kCurrentMoneyKey = "CurrentMoney";
  static constexpr std::string_view kCurrentRockKey = "CurrentRock";
  static constexpr std::string_view kCurrentWoodKey = "CurrentWood";
  static constexpr std::string_view kCurrentPlayerXPKey = "CurrentPlayerXP";
  static constexpr std::string_view kGunResourceMultiplierKey = "GunResourceMultiplier";
  static constexpr std::string_view kMaxNumberOfBlocksInBackpackKey = "MaxNumberOfBlocksInBackpack";

  // Values below these are damage (no game rule makes them): they are
  // reported and dropped when the component is created, so the default holds.
  static constexpr int kLowestLevel = 1;
  static constexpr int kLowestGunResourceMultiplier = 1;

  void Awake() override;

  int CurrentLevel() const;
  void SetCurrentLevel(int value);
  int CurrentMoney() const;
  void SetCurrentMoney(int value);
  int CurrentRock() const;
  void SetCurrentRock(int value);
  int CurrentWood() const;
  void SetCurrentWood(int value);
  int CurrentPlayerXP() const;
  void SetCurrentPlayerXP(int value);
  int GunResourceMultiplier() const;
  void SetGunResourceMultiplier(int value);
  // Defaults to the settings' starting capacity, read at every access.
  int MaxNumberOfBlocksInBackpack() const;
  void SetMaxNumberOfBlocksInBackpack(int value);

  // `land` is any component on the plot's object (the plot's own, normally).
  // Records the plot in memory only; SaveLandData writes it (through the
  // disk writer, after the store's writes made before it; LoadLandData
  // reads a file still queued as queued).
  void UnlockLand(const engine::Component& land);
  bool GetUnlockableLandState(const engine::Component& land) const;

  void SaveLandData();
  void LoadLandData();
  // Values set while the returned moment lives reach the disk together.
  [[nodiscard]] engine::KeyValueStore::Moment BeginMoment() const {
    return engine::KeyValueStore::Moment(Store());
  }
  // Keeps a copy of the store to fall back on, as it is after a level won.
  void KeepLastGoodCopy();
  void WipeLevelData();
  // Money, rock and wood to 0, then WipeLevelData. Called by authored listeners.
  void WipeSaveData();

  // The land id of a world position: round x and z half to even, then
  // (rx + 0x3FFFFFFF) << ((rz + 15) mod 32) in 32-bit wrapping arithmetic.
  static int32_t LandIdByPosition(engine::Vec3 position);
  // Ids in unlock order.
  const std::vector<int32_t>& UnlockedLand() const { return unlockedLand.Ids(); }
  std::filesystem::path LandDataPath() const;

  LandIdSet unlockedLand;

 private:
  // A land file of `landLevel` against the store's level: restores the
  // store from its last good copy when that is the land's level, else says
  // the land is dropped. True when the levels now match.
  bool MatchLevel(const std::filesystem::path& path, int32_t landLevel);
  void DropOutOfRangeValues();
  engine::KeyValueStore& Store() const;
  int32_t GetLandIdByPosition(const engine::Component& land) const;
};

}  // namespace vorn
