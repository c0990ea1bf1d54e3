#pragma once
// The analytics SDK: records named design events with a value. One per
// runtime, reached with Analytics::Of(rt). Unless a sink is set, events are
// appended as JSON lines to "analytics.jsonl" in the data folder.

#include <memory>
#include <string_view>

#include "engine/analytics/AnalyticsSink.h"
#include "engine/scene/Runtime.h"

namespace engine {

class Analytics : public RuntimeModule {
 public:
  static constexpr std::string_view kFileName = "analytics.jsonl";

  explicit Analytics(Runtime& rt) : runtime_(&rt) {}

  // The module of `rt`, added when there is none.
  static Analytics& Of(Runtime& rt);

  void SetSink(std::shared_ptr<AnalyticsSink> sink) { sink_ = std::move(sink); }
  AnalyticsSink& Sink();

  void RecordDesignEvent(std::string_view name, float value = 0);

 private:
  Runtime* runtime_;
  std::shared_ptr<AnalyticsSink> sink_;
};

}  // namespace engine
