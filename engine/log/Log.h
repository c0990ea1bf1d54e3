#pragma once
// Error, warning and info lines: printed to stderr and kept in memory so tests
// can read what was reported. Faults in authored data are reported here and
// the game goes on.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Lines kept since the last Clear().
  static const std::vector<LogLine>& Lines();
  static std::vector<std::string> Errors();
  static bool Contains(std::string_view fragment, LogLevel level = LogLevel::Error);
  static void Clear();
  // Stop or resume printing to stderr (lines are kept either way).
  static void SetEcho(bool echo);
  // Lower bound of what is printed; everything is kept.
  static void SetEchoLevel(LogLevel level);
};

}  // namespace engine
