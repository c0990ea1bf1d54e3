#pragma once
// The platform options of the `vorn` executable. The game itself is
// configured by the settings asset, never by the command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct AppOptions {
  bool headless = false;
  int frames = -1;  // -1: until the game quits or the window closes
  bool autoplay = false;
  int levels = 1;          // levels the bot plays in a row (with --autoplay)
  bool pauseOnce = false;  // with --autoplay: the bot pauses and resumes in every level
  std::string dataDir;
  std::string contentDir;  // empty: beside the executable, else the source tree
  std::string screenshot;
  std::vector<int> screenshotFrames;  // empty: one picture after the last frame
  std::optional<int32_t> seed;
  bool mute = false;  // silent this run, whatever the stored toggles say
  bool checkContent = false;
  bool help = false;
};

struct ParsedOptions {
  AppOptions options;
  std::string error;  // empty when the command line was understood
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace vorn
