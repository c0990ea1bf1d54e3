#include "engine/analytics/Analytics.h"

#include <cmath>
#include <string>

#include "engine/analytics/JsonLinesSink.h"
#include "engine/persist/Persistence.h"

namespace engine {

Analytics& Analytics::Of(Runtime& rt) {
  if (Analytics* a = rt.GetModule<Analytics>()) return *a;
  return rt.AddModule<Analytics>(rt);
}

AnalyticsSink& Analytics::Sink() {
  if (!sink_) {
    std::filesystem::path folder = Persistence::Of(*runtime_).DataPath();
    // Without a data folder there is no file: never one in the working folder.
    sink_ = std::make_shared<JsonLinesSink>(folder.empty() ? folder : folder / kFileName);
  }
  return *sink_;
}

void Analytics::RecordDesignEvent(std::string_view name, float value) {
  DesignEvent event{std::string(name), value,
                    static_cast<int64_t>(std::floor(runtime_->GetTime().UnixNow()))};
  Sink().Record(event);
}

}  // namespace engine
