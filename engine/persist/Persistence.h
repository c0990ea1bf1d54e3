#pragma once
// The runtime's way to the player's saved data: the data folder in use and the
// key-value store opened in it. Game code reaches both through
// `GetRuntime().GetModule<engine::Persistence>()` (or `Persistence::Of`, which
// adds one for the per-user folder when the app set none up).
//
// The store is opened on first use, so a runtime that never touches saved
// data never creates a file. The store's writes and the files written here
// share one DiskWriter: they reach the disk in the order they were made, off
// the frame thread, and the module's end waits for them.

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/persist/DataFolder.h"
#include "engine/persist/DiskWriter.h"
#include "engine/persist/KeyValueStore.h"
#include "engine/scene/Runtime.h"

namespace engine {

class Persistence : public RuntimeModule {
 public:
  // An empty path means the per-user default folder.
  explicit Persistence(std::filesystem::path dataFolderOverride = {});
  ~Persistence() override;

  // The module of `rt`, added (for the per-user folder) when there is none.
  static Persistence& Of(Runtime& rt);

  // Points the data folder elsewhere; an open store is closed and reopened
  // there on next use.
  void SetDataFolder(std::filesystem::path path);
  const DataFolder& Folder() const { return folder_; }
  // The folder in use, created when missing (empty when it cannot be made;
  // one error line then says why, and later calls do not try again). The
  // first success sweeps the temporary files of interrupted saves.
  std::filesystem::path DataPath() const;

  // The store in the data folder, opened on first use.
  KeyValueStore& Store();
  // The store never reaches a file: for tools that build levels to look at
  // them (the content check), where a synced write per level is all cost.
  void KeepStoreInMemory() { opened_ = true; }

  // Replaces a file of saved data atomically, after every write made before
  // it; a failure is logged as `failureLead` and the reason.
  void WriteFile(const std::filesystem::path& path, std::vector<uint8_t> bytes,
                 std::string failureLead) {
    writer_.WriteFile(path, std::move(bytes), std::move(failureLead));
  }
  // The file as the writes made so far leave it (queued bytes included).
  Result<std::vector<uint8_t>> ReadFile(const std::filesystem::path& path) {
    return writer_.ReadFile(path);
  }
  DiskWriter& Writer() { return writer_; }

  void OnFrameStart(Runtime&) override { writer_.DeliverReports(); }

 private:
  DataFolder folder_;
  // Before the store: it outlives the store's last writes.
  DiskWriter writer_;
  std::unique_ptr<KeyValueStore> store_;
  bool opened_ = false;
  mutable bool folderFailed_ = false;
  mutable bool swept_ = false;
};

}  // namespace engine
