#include "engine/persist/Persistence.h"

#include <csignal>
#include <string>
#include <utility>

#include "engine/log/Log.h"
#include "engine/persist/AtomicFile.h"

namespace engine {

Persistence::Persistence(std::filesystem::path dataFolderOverride)
    : store_(std::make_unique<KeyValueStore>(writer_)) {
  folder_.SetOverride(std::move(dataFolderOverride));
#ifdef SIGXFSZ
  // Under a file-size limit a write past it would end the process; ignored,
  // the write fails with EFBIG, which the store and the file writer report
  // as any other write error, and the game goes on.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

Persistence::~Persistence() = default;

Persistence& Persistence::Of(Runtime& rt) {
  if (Persistence* p = rt.GetModule<Persistence>()) return *p;
  return rt.AddModule<Persistence>();
}

void Persistence::SetDataFolder(std::filesystem::path path) {
  folder_.SetOverride(std::move(path));
  folderFailed_ = false;
  swept_ = false;
  if (opened_) store_->Close();
  opened_ = false;
}

std::filesystem::path Persistence::DataPath() const {
  // A folder that cannot be made is reported once; every reader of saved data
  // asks for it, and the answer will not change during the run.
  if (folderFailed_) return {};
  Result<std::filesystem::path> path = folder_.Ensure();
  if (!path.Ok()) {
    folderFailed_ = true;
    return {};
  }
  if (!swept_) {
    swept_ = true;
    int removed = AtomicFile::SweepTemporaries(*path);
    if (removed > 0) {
      Log::Info("data folder: removed " + std::to_string(removed) +
                " temporary file(s) left by an interrupted save in '" + path->string() + "'");
    }
  }
  return path.Value();
}

KeyValueStore& Persistence::Store() {
  if (!opened_) {
    opened_ = true;
    // Without a folder the store stays in memory (Ensure said why).
    std::filesystem::path folder = DataPath();
    if (!folder.empty()) store_->Open(folder);
  }
  return *store_;
}

}  // namespace engine
