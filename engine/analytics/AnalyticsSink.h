#pragma once
// Where recorded design events go. The default sink appends them to a file in
// the data folder; tests put a RecordingSink in its place.

#include <cstdint>
#include <string>

namespace engine {

struct DesignEvent {
  std::string name;
  float value = 0;
  int64_t unixTime = 0;  // whole seconds since 1970-01-01 UTC
};

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void Record(const DesignEvent& event) = 0;
};

}  // namespace engine
