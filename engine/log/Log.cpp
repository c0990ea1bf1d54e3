/*
 * Keeps log lines in one shared state and echoes them to stderr. Info, Warning and Error all go
 * through Write, which stores the line first and then applies the echo switch and level; the
 * queries scan the stored lines.
 */
#include "engine/log/Log.h"

#include <cstdio>

namespace engine {
namespace {

// The log is the one process-wide service of the engine: the persistence,
// content and platform layers report through it before any runtime exists.
struct LogState {
  std::vector<LogLine> lines;
  bool echo = true;
  LogLevel echoLevel = LogLevel::Info;
  static constexpr size_t kMaxLines = 20000;  // keep memory bounded in long runs
};

// A function-local static is built on first use, so logging works even during static
// initialisation of other files.
LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info: ";
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
  }
  return "";
}

}  // namespace

void Log::Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
  Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  // Dropping the oldest half at once keeps trimming rare: at 20000 lines, 10000 go and the new
  // line makes 10001.
  if (s.lines.size() >= LogState::kMaxLines) {
    s.lines.erase(s.lines.begin(), s.lines.begin() + LogState::kMaxLines / 2);
  }
  s.lines.push_back({level, std::string(text)});
  // Relies on LogLevel being declared in rising severity.
  if (s.echo && level >= s.echoLevel) {
    // A string_view need not end in a null, so the length is passed explicitly.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  }
}

const std::vector<LogLine>& Log::Lines() {
  return State().lines;
}

std::vector<std::string> Log::Errors() {
  std::vector<std::string> out;
  for (const LogLine& l : State().lines) {
    if (l.level == LogLevel::Error) out.push_back(l.text);
  }
  return out;
}

bool Log::Contains(std::string_view fragment, LogLevel level) {
  for (const LogLine& l : State().lines) {
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void Log::Clear() {
  State().lines.clear();
}
void Log::SetEcho(bool echo) {
  State().echo = echo;
}
void Log::SetEchoLevel(LogLevel level) {
  State().echoLevel = level;
}

}  // namespace engine
