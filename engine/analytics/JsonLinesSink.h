#pragma once
// Appends each event as one JSON line to a file:
//   {"name":"Level:started:3","value":0,"time":1767225600}
// The file is opened for each event, so nothing is lost when the process ends.
// A file that cannot take the line (a full disk, a FIFO or folder in its
// place) is reported once; the events are dropped and the game goes on.

#include <filesystem>
#include <string>

#include "engine/analytics/AnalyticsSink.h"

namespace engine {

class JsonLinesSink : public AnalyticsSink {
 public:
  explicit JsonLinesSink(std::filesystem::path path) : path_(std::move(path)) {}
  void Record(const DesignEvent& event) override;
  const std::filesystem::path& Path() const { return path_; }

  // One event as its JSON line, without the line end.
  static std::string Line(const DesignEvent& event);

 private:
  // Empty when the line reached the file, else why not.
  std::string Append(const std::string& line) const;

  std::filesystem::path path_;
  bool failed_ = false;  // report a broken file once, not per event
};

}  // namespace engine
