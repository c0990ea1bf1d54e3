/*
 * Record copies each event onto a public vector, and Names and Count read that vector afresh on
 * each call, so clearing or editing it directly changes what they report.
 */
#pragma once
// Keeps every recorded event in memory, in order (for tests).

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/analytics/AnalyticsSink.h"

namespace engine {

class RecordingSink : public AnalyticsSink {
 public:
  void Record(const DesignEvent& event) override { events.push_back(event); }

  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const DesignEvent& e : events)
      out.push_back(e.name);
    return out;
  }
  // The whole name has to match, case included; no match gives 0.
  int Count(std::string_view name) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [&](const DesignEvent& e) { return e.name == name; }));
  }

  std::vector<DesignEvent> events;
};

}  // namespace engine
