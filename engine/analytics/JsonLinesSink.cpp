#include "engine/analytics/JsonLinesSink.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/log/Log.h"

namespace engine {

namespace {

void AppendJsonString(std::string& out, const std::string& s) {
  out += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

}  // namespace

std::string JsonLinesSink::Line(const DesignEvent& event) {
  std::string out = "{\"name\":";
  AppendJsonString(out, event.name);
  out += ",\"value\":";
  if (std::isfinite(event.value)) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(event.value));
    out += buf;
  } else {
    out += "null";  // JSON has no infinities
  }
  out += ",\"time\":" + std::to_string(event.unixTime) + "}";
  return out;
}

void JsonLinesSink::Record(const DesignEvent& event) {
  bool ok = false;
  if (!path_.empty()) {
    std::ofstream file(path_, std::ios::app | std::ios::binary);
    if (file) file << Line(event) << '\n';
    ok = static_cast<bool>(file);
  }
  if (!ok && !failed_) {
    failed_ = true;
    Log::Error("analytics: cannot append to '" + path_.string() + "'; events are dropped");
  }
}

}  // namespace engine
