#include "engine/analytics/JsonLinesSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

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

// Empty when every byte reached the file, else why not.
std::string WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::strerror(errno);
    if (n == 0) return "nothing written";
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return {};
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
  // Every event is tried (a full disk may free up); a failure is said once.
  std::string why = path_.empty() ? "no data folder" : Append(Line(event) + '\n');
  if (why.empty() || failed_) return;
  failed_ = true;
  Log::Error(path_.empty() ? "analytics: no data folder; events are dropped"
                           : "analytics: cannot append to '" + path_.string() + "': " + why +
                                 "; events are dropped");
}

std::string JsonLinesSink::Append(const std::string& line) const {
  // Said plainly before opening: a FIFO without a reader fails to open with
  // a word that names no cause ("No such device or address").
  struct stat found {};
  if (::stat(path_.c_str(), &found) == 0 && !S_ISREG(found.st_mode)) return "not a regular file";
  // Non-blocking: a FIFO in place of the file must not stall the game.
  int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                  0644);
  if (fd < 0) return std::strerror(errno);
  std::string why;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    why = "not a regular file";
  } else {
    why = WriteAll(fd, line);
  }
  // A full disk may only show when the data leaves the cache.
  if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
  return why;
}

}  // namespace engine
