#include "engine/persist/Persistence.h"

#include <utility>

namespace engine {

Persistence::Persistence(std::filesystem::path dataFolderOverride)
    : store_(std::make_unique<KeyValueStore>()) {
  folder_.SetOverride(std::move(dataFolderOverride));
}

Persistence::~Persistence() = default;

Persistence& Persistence::Of(Runtime& rt) {
  if (Persistence* p = rt.GetModule<Persistence>()) return *p;
  return rt.AddModule<Persistence>();
}

void Persistence::SetDataFolder(std::filesystem::path path) {
  folder_.SetOverride(std::move(path));
  if (opened_) store_->Close();
  opened_ = false;
}

std::filesystem::path Persistence::DataPath() const {
  Result<std::filesystem::path> path = folder_.Ensure();
  return path.Ok() ? path.Value() : std::filesystem::path();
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
